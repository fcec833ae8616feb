#pragma once
// An in-app store on this machine, for the desktop and headless runs: the catalogue comes from
// the caller, the player's decision on each purchase from a confirmer (a dialog on the desktop,
// a script headless and in tests), and purchases are kept in "store_purchases.json" in the data
// directory (see StorePurchaseFile.h), written atomically.
//
// A confirmed purchase is written as pending before it is delivered, and leaves that state only
// when the listener answers Complete or the game calls `ConfirmPendingPurchase`; so a purchase
// that was delivered but not confirmed, or whose delivery a crash interrupted, is delivered
// again right after the next initialization. Confirmed non-consumables and subscriptions stay
// owned (with their receipts) across runs and are what a restore delivers; subscriptions bought
// here do not expire. A failed purchase reaches the listener with the store's description.
//
// A purchases file that cannot be read is reported (logged, `FileProblem`), moved aside as
// "store_purchases.json.corrupt" so it is not overwritten, and the store starts with no purchases.
//
// Main thread only. The confirmer's answer must arrive while the store exists.

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/sdk/InAppStore.h"
#include "platform/sdk/PurchaseConfirmer.h"
#include "platform/sdk/StorePurchaseFile.h"

namespace hm::sdk {

// What the store's own listing says of a product, as a real store's console decides it.
struct StoreListing {
    Decimal price{};
    std::string isoCurrencyCode = "USD";
    std::string localizedTitle{};  // empty: the catalogue's
};

struct LocalStoreSettings {
    std::string storeName = "LocalStore";  // the receipts' "Store"
    // By store-specific id (the id where the catalogue gives none): the price, currency and title
    // the store shows, whatever the catalogue says. A catalogue without prices (the publisher
    // layer registers only ids) takes them from here.
    std::map<std::string, StoreListing> listing{};
};

class LocalInAppStore final : public IInAppStore {
public:
    // `purchasesFile` is usually <data directory>/store_purchases.json.
    LocalInAppStore(std::filesystem::path purchasesFile, IPurchaseConfirmer& confirmer,
                    LocalStoreSettings settings = {});

    void Initialize(std::vector<CatalogueProduct> catalogue, IStoreListener& listener) override;
    bool IsInitialized() const override { return initialized_; }
    const StoreProduct* WithId(const std::string& id) const override;
    std::vector<StoreProduct> All() const override { return initialized_ ? products_ : std::vector<StoreProduct>{}; }
    void InitiatePurchase(const std::string& productId) override;
    void ConfirmPendingPurchase(const std::string& productId) override;
    void RestoreTransactions(std::function<void(bool, const std::string&)> done) override;
    SubscriptionState GetSubscriptionState(const std::string& productId) const override;
    std::optional<PurchaseFailure> LastPurchaseFailure() const override { return lastFailure_; }

    // What was wrong with the purchases file at initialization; empty when nothing.
    const std::string& FileProblem() const { return fileProblem_; }
    const std::vector<StoreTransaction>& Transactions() const { return transactions_; }

private:
    StoreProduct* Find(const std::string& id);
    void LoadFile();
    bool SaveFile(std::string* error);
    void OnDecision(const std::string& productId, const ConfirmerAnswer& answer);
    void Deliver(const StoreTransaction& transaction);
    void Finish(const std::string& transactionId);
    void Fail(const std::string& productId, PurchaseFailureReason reason, std::string message);

    std::filesystem::path file_;
    IPurchaseConfirmer& confirmer_;
    LocalStoreSettings settings_;
    IStoreListener* listener_ = nullptr;
    bool initialized_ = false;
    std::vector<StoreProduct> products_;
    std::vector<StoreTransaction> transactions_;
    std::set<std::string> awaitingDecision_;
    std::optional<PurchaseFailure> lastFailure_;
    std::string fileProblem_;
};

}  // namespace hm::sdk
