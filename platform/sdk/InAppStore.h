#pragma once
// The platform's in-app store as the purchasing providers drive it: a catalogue handed over at
// initialization, products with metadata and receipts, purchases that the store delivers to its
// listener (who answers whether processing is complete or still pending), purchase failures,
// confirmation of pending purchases, restore, and subscription state.
//
// Implementations: `LocalInAppStore` (a store on this machine: the player's decision comes from
// a pluggable confirmer, purchases are kept in a file) and `FakeInAppStore` (tests).
//
// Receipts are JSON text {"Store": <store name>, "TransactionID": <id>, "Payload": <text>}, the
// payload itself JSON text {"json": <purchase data as JSON text>, "signature": ""} (the local
// store does not sign). Listener calls run on the thread that answered: with the local store
// that is the confirmer's, the main thread for the desktop dialog and for the scripted one.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdk/Decimal.h"

namespace hm::sdk {

enum class ProductType { Consumable = 0, NonConsumable = 1, Subscription = 2 };

struct CatalogueProduct {
    std::string id{};               // the game's product id (the store's reference id)
    std::string storeSpecificId{};  // empty: same as `id`
    ProductType type = ProductType::Consumable;
    Decimal price{};
    std::string isoCurrencyCode = "USD";
    std::string localizedTitle{};
    std::string localizedDescription{};
    std::string localizedPriceString{};  // empty: made from price and currency
    bool availableToPurchase = true;
};

struct ProductMetadata {
    std::string localizedPriceString;
    std::string localizedTitle;
    std::string localizedDescription;
    std::string isoCurrencyCode;
    Decimal localizedPrice;
};

struct StoreProduct {
    std::string id;
    std::string storeSpecificId;
    ProductType type = ProductType::Consumable;
    bool availableToPurchase = false;
    ProductMetadata metadata;
    bool hasReceipt = false;
    std::string receipt;  // JSON text, when hasReceipt
    std::string transactionId;
};

enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };
enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown,
};
enum class ProcessingResult { Complete, Pending };
enum class SubscriptionState { Subscribed, NotSubscribed, Unsupported };

std::string_view ToString(InitializationFailureReason reason);
std::string_view ToString(PurchaseFailureReason reason);

// The store's details of the last failed purchase.
struct PurchaseFailure {
    PurchaseFailureReason reason = PurchaseFailureReason::Unknown;
    std::string storeErrorCode;
    std::string message;
};

class IStoreListener {
public:
    virtual ~IStoreListener() = default;
    virtual void OnInitialized() = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason, const std::string& message) = 0;
    // A purchase was delivered: bought now, restored, or re-delivered because it was never
    // confirmed. `Pending` keeps it until `ConfirmPendingPurchase`, across restarts too.
    virtual ProcessingResult ProcessPurchase(const StoreProduct& product) = 0;
    virtual void OnPurchaseFailed(const StoreProduct& product, PurchaseFailureReason reason) = 0;
    // The same with the store's description of the failure, for listeners that read it; the
    // local store calls this one. By default it passes the reason on.
    virtual void OnPurchaseFailed(const StoreProduct& product, const PurchaseFailure& description) {
        OnPurchaseFailed(product, description.reason);
    }
};

class IInAppStore {
public:
    virtual ~IInAppStore() = default;
    // Answers the listener (kept, not owned) with OnInitialized or OnInitializeFailed. A second
    // call throws InvalidOperationException.
    virtual void Initialize(std::vector<CatalogueProduct> catalogue, IStoreListener& listener) = 0;
    virtual bool IsInitialized() const = 0;
    // nullptr before initialization and for unknown ids.
    virtual const StoreProduct* WithId(const std::string& id) const = 0;
    virtual std::vector<StoreProduct> All() const = 0;
    // Answers through the listener: ProcessPurchase or OnPurchaseFailed.
    virtual void InitiatePurchase(const std::string& productId) = 0;
    virtual void ConfirmPendingPurchase(const std::string& productId) = 0;
    // Re-delivers every owned non-consumable and subscription, then answers.
    virtual void RestoreTransactions(std::function<void(bool succeeded, const std::string& error)> done) = 0;
    virtual SubscriptionState GetSubscriptionState(const std::string& productId) const = 0;
    virtual std::optional<PurchaseFailure> LastPurchaseFailure() const = 0;
};

// The products of a catalogue as the store shows them before any purchase. Throws
// ArgumentException for an empty or repeated id.
std::vector<StoreProduct> MakeStoreProducts(const std::vector<CatalogueProduct>& catalogue);

// A receipt of `storeName` for a purchase of `product` made at `unixMillis`.
std::string MakeReceipt(std::string_view storeName, const std::string& transactionId, const StoreProduct& product,
                        long long unixMillis);

}  // namespace hm::sdk
