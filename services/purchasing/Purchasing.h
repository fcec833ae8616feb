#pragma once
// The one way the game buys in-app products, shows their store prices, asks what the player owns
// and restores earlier purchases. It forwards to its provider and adds two events around each
// purchase; the rules of ownership, prices and outcomes are the provider's (IPurchasingProvider.h).
//
//   Purchasing& store = SingletonScriptableModule<PurchasingModule>::Instance().Purchasing();
//   PurchaseResultPtr result = co_await store.Purchase("gems_sack");
//
// `PurchaseInitiated` and `PurchaseFinished` handlers that throw are logged and the purchase goes
// on (the other handlers still run); `PurchaseFinished` comes for every kind of result, not when
// the provider's task fails (that failure reaches the caller). The three events forwarded from
// the provider catch nothing. Main thread only.

#include <memory>
#include <string>

#include "platform/core/Signal.h"
#include "platform/tasks/Task.h"
#include "services/purchasing/IPurchasingProvider.h"

namespace Brindlewick::Modules::Purchasing {

class Purchasing {
public:
    // The provider must outlive every use of the facade.
    explicit Purchasing(IPurchasingProvider& provider);
    Purchasing(const Purchasing&) = delete;
    Purchasing& operator=(const Purchasing&) = delete;

    PurchasingInitializationState InitializationState() const { return provider_.InitializationState(); }
    void Initialize() { provider_.Initialize(); }
    bool HasProduct(const std::string& productId) const { return provider_.HasProduct(productId); }
    std::string GetLocalizedPriceString(const std::string& productId) const {
        return provider_.GetLocalizedPriceString(productId);
    }
    hm::tasks::Task<PurchaseResultPtr> Purchase(std::string productId);
    hm::tasks::Task<PurchasesRestoreResultPtr> RestorePurchases() { return provider_.RestorePurchases(); }

    hm::core::Signal<const std::string&>& PurchaseInitiated() { return purchaseInitiated_; }
    hm::core::Signal<const std::string&, const PurchaseResultPtr&>& PurchaseFinished() { return purchaseFinished_; }
    hm::core::Signal<>& InitializationSucceed() { return initializationSucceed_; }
    hm::core::Signal<const std::string&>& InitializationFailed() { return initializationFailed_; }
    hm::core::Signal<const std::string&>& PurchaseRestored() { return purchaseRestored_; }

    IPurchasingProvider& Provider() const { return provider_; }

private:
    IPurchasingProvider& provider_;
    hm::core::Signal<const std::string&> purchaseInitiated_;
    hm::core::Signal<const std::string&, const PurchaseResultPtr&> purchaseFinished_;
    hm::core::Signal<> initializationSucceed_;
    hm::core::Signal<const std::string&> initializationFailed_;
    hm::core::Signal<const std::string&> purchaseRestored_;
    std::shared_ptr<Purchasing*> self_;
};

}  // namespace Brindlewick::Modules::Purchasing
