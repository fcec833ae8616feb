#pragma once
// The publisher layer's store listener: it registers the product catalogue with the platform's
// in-app store, starts one purchase at a time, keeps every processed transaction in the purchase
// cache, confirms purchases to the store and reports each step on the publisher bus
// (IapEvents.h), where the attribution tracker picks up completed purchases. The game reaches it
// through `Purchaser`.
//
// A purchase the store delivers is processed (cached, `IapTransactionDidProcess`, or
// `IapRestorationDidProcess` for a restoration) and stays pending in the store; its completion
// runs on the main thread after the store's call has returned: `IapTransactionDidSucceed` (or
// the restoration's or a promotion's event), the entry is marked restored, and
// `OnPurchasingValidationSuccess` is asked. When nobody takes the confirmation on itself (no
// handler, or an answer of false) the listener confirms the purchase and marks it consumed
// (`IapDidConsume`, once per transaction). A purchase counts as a restoration when no purchase
// was started in this run, or when a non-consumable or subscription already owned is delivered.
//
// A purchase asked for while another is processing is refused with the warning "[Purchaser]
// Error purchasing product: Another purchase process is running." and answered at once with
// `OnProductPurchaseFailed(product, "ExistingPurchasePending")`; the purchase under way goes on.
// A failure tracks `IapTransactionDidFail` (or `IapRestorationDidFail`) and raises
// `OnProductPurchaseFailed` with the reason's name ("UserCancelled" when the player cancelled),
// and `OnProductPurchaseFailedDetails` with the store's description when it gave one. Handlers
// that throw are logged; the store never sees their exceptions. `RestorePurchases` answers
// false at once: this store delivers restored purchases as processed purchases.
//
// The store must call it on the main thread and outlive it. Made only by `Purchaser` (and tests).

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Signal.h"
#include "platform/sdk/InAppStore.h"
#include "publisher/core/events/EconomyChange.h"
#include "publisher/purchasing/AnswerList.h"
#include "publisher/purchasing/ConfigurationBuilder.h"
#include "publisher/purchasing/CrossPlatformProduct.h"
#include "publisher/purchasing/PurchaseCacheManager.h"

namespace Quenmark {

class IapEvent;
class IapTransactionFilled;

// How a completed purchase validated; this layer completes every purchase with `Passed`.
enum class IAPValidationResult : std::int32_t { Passed = 0 };

// What the store hands over with a purchase: the purchased product.
struct PurchaseEventArgs {
    hm::sdk::StoreProduct purchasedProduct;
};

// The store's controller and extension provider; the platform's store is both.
using IStoreController = hm::sdk::IInAppStore;
using IExtensionProvider = hm::sdk::IInAppStore;

using OnPurchasingInitializeSuccessHandler = hm::core::Signal<IStoreController&, IExtensionProvider&>;
using OnPurchasingInitializeFailedHandler = hm::core::Signal<const std::string&>;
using OnProductPurchaseFailedHandler = hm::core::Signal<const hm::sdk::StoreProduct&, const std::string&>;
using OnProductPurchaseFailedDetailsHandler =
    hm::core::Signal<const hm::sdk::StoreProduct&, const hm::sdk::PurchaseFailure&>;
// The answer is the store's processing result.
using OnPurchasingProcessResult = AnswerList<hm::sdk::ProcessingResult(const PurchaseEventArgs&)>;
// True: the handler confirms the purchase itself; false: the listener confirms it.
using OnPurchasingValidationResult = AnswerList<bool(const PurchaseEventArgs&, IAPValidationResult)>;

class VantorPurchaser final : public hm::sdk::IStoreListener, public std::enable_shared_from_this<VantorPurchaser> {
public:
    static constexpr const char* kServiceName = "iap_package";
    static constexpr const char* kBusyMessage = "Error purchasing product: Another purchase process is running.";

    // Tracks `ServiceWillInit` and builds the catalogue; without a builder, over the standard
    // module (throws hm::core::InvalidOperationException when no platform store is configured).
    VantorPurchaser(const std::vector<CrossPlatformProduct>& products, std::shared_ptr<ConfigurationBuilder> builder);
    ~VantorPurchaser() override;
    VantorPurchaser(const VantorPurchaser&) = delete;
    VantorPurchaser& operator=(const VantorPurchaser&) = delete;

    // Starts the store with this listener and the builder.
    void Initialize();

    // The store's listener.
    void OnInitialized() override;
    void OnInitializeFailed(hm::sdk::InitializationFailureReason reason, const std::string& message) override;
    hm::sdk::ProcessingResult ProcessPurchase(const hm::sdk::StoreProduct& product) override;
    void OnPurchaseFailed(const hm::sdk::StoreProduct& product, hm::sdk::PurchaseFailureReason reason) override;
    void OnPurchaseFailed(const hm::sdk::StoreProduct& product, const hm::sdk::PurchaseFailure& description) override;

    void PurchaseProduct(const std::string& productId, const std::optional<EconomyChange>& econ,
                         const std::optional<std::string>& offerId, bool isFeatured);
    void ConfirmPendingPurchase(const hm::sdk::StoreProduct& product);
    void RestorePurchases(const std::function<void(bool)>& callback);
    TransactionInfo GetTransactionInfo(const std::string& transactionId) {
        return _cacheManager.GetTransactionInfo(transactionId);
    }

    OnPurchasingInitializeSuccessHandler& OnPurchasingInitializeSuccess() { return onPurchasingInitializeSuccess_; }
    OnPurchasingInitializeFailedHandler& OnPurchasingInitializeFailed() { return onPurchasingInitializeFailed_; }
    OnProductPurchaseFailedHandler& OnProductPurchaseFailed() { return onProductPurchaseFailed_; }
    OnProductPurchaseFailedDetailsHandler& OnProductPurchaseFailedDetails() { return onProductPurchaseFailedDetails_; }
    OnPurchasingProcessResult& OnProductPurchaseSuccess() { return onProductPurchaseSuccess_; }
    OnPurchasingValidationResult& OnPurchasingValidationSuccess() { return onPurchasingValidationSuccess_; }
    // Takes subscribers; nothing here raises it.
    OnPurchasingValidationResult& OnPurchasingValidationFailed() { return onPurchasingValidationFailed_; }

    bool ProcessingPurchase() const { return _processingPurchase; }
    IStoreController* Controller() const { return _controller; }

private:
    void RefreshOwnedSkus();
    void CheckIfProductRestored(const hm::sdk::StoreProduct& product);
    void ClearPendingPurchase();
    void CompletePurchase(const PurchaseEventArgs& args);
    void MarkProductConsumed(const hm::sdk::StoreProduct& product);
    void Fail(const hm::sdk::StoreProduct& product, const std::string& reason,
              const hm::sdk::PurchaseFailure* description);
    static void TrackIapTransaction(std::shared_ptr<IapTransactionFilled> event, const hm::sdk::StoreProduct& product,
                                    const TransactionInfo& cached, const std::string& payload);

    PurchaseCacheManager _cacheManager;
    std::shared_ptr<ConfigurationBuilder> _builder;
    IStoreController* _controller = nullptr;
    IExtensionProvider* _extensions = nullptr;

    std::optional<std::string> _pendingOfferId;
    bool _pendingFeatureStatus = false;
    std::optional<EconomyChange> _pendingEconomyChange;
    bool _processingPurchase = false;
    bool _restoredPurchase = true;
    std::set<std::string> _ownedSKUs;

    OnPurchasingInitializeSuccessHandler onPurchasingInitializeSuccess_;
    OnPurchasingInitializeFailedHandler onPurchasingInitializeFailed_;
    OnProductPurchaseFailedHandler onProductPurchaseFailed_;
    OnProductPurchaseFailedDetailsHandler onProductPurchaseFailedDetails_;
    OnPurchasingProcessResult onProductPurchaseSuccess_;
    OnPurchasingValidationResult onPurchasingValidationSuccess_;
    OnPurchasingValidationResult onPurchasingValidationFailed_;
    // Completions queued for after the store's call; ended when the listener goes.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Quenmark
