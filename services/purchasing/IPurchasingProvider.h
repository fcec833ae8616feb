#pragma once
// What a purchasing provider does for the purchasing facade, and the contract callers rely on:
//
// - `InitializationState` starts at `Loading` and moves once, to `Initialized` or
//   `InitializationFailed`, raising the matching event. It is reactive: computed values that
//   read it, `HasProduct` or `GetLocalizedPriceString` recompute when it changes, and after each
//   purchase the store delivers (the dummy: each successful one) it is signalled as changed.
// - `HasProduct` is false until `Initialized`; `GetLocalizedPriceString` gives "..." until then.
// - `Purchase` reports expected outcomes as results, never as exceptions; `PurchaseCancelled`
//   also when a purchase of that product is already pending.
// - `PurchaseRestored` is raised for a purchase the store delivers while no `Purchase` call for
//   it waits (restored or re-delivered).
//
// Late subscribers read `InitializationState` at once: a past event is not repeated.
// Main thread only.

#include <string>

#include "foundation/install/ScriptableAsset.h"
#include "platform/core/Signal.h"
#include "platform/tasks/Task.h"
#include "services/purchasing/PurchaseResult.h"
#include "services/purchasing/PurchasesRestoreResult.h"
#include "services/purchasing/PurchasingInitializationState.h"

namespace Brindlewick::Modules::Purchasing {

class IPurchasingProvider {
public:
    virtual ~IPurchasingProvider() = default;

    virtual hm::core::Signal<>& InitializationSucceed() = 0;
    virtual hm::core::Signal<const std::string&>& InitializationFailed() = 0;  // the error text
    virtual hm::core::Signal<const std::string&>& PurchaseRestored() = 0;      // the product id

    virtual PurchasingInitializationState InitializationState() const = 0;
    virtual void Initialize() = 0;
    virtual bool HasProduct(const std::string& productId) const = 0;
    // An empty text where the store gives no price text at all.
    virtual std::string GetLocalizedPriceString(const std::string& productId) const = 0;
    virtual hm::tasks::Task<PurchaseResultPtr> Purchase(std::string productId) = 0;
    virtual hm::tasks::Task<PurchasesRestoreResultPtr> RestorePurchases() = 0;
};

// The base of every provider asset (a scriptable asset the purchasing module names): it holds the
// three events and raises them for its subclass. A handler's exception reaches the raiser.
class PurchasingProviderBase : public Velloran::Install::ScriptableAsset, public IPurchasingProvider {
public:
    hm::core::Signal<>& InitializationSucceed() override { return initializationSucceed_; }
    hm::core::Signal<const std::string&>& InitializationFailed() override { return initializationFailed_; }
    hm::core::Signal<const std::string&>& PurchaseRestored() override { return purchaseRestored_; }

protected:
    void RaiseInitializationSucceed() { initializationSucceed_.Invoke(); }
    void RaiseInitializationFailed(const std::string& error) { initializationFailed_.Invoke(error); }
    void RaisePurchaseRestored(const std::string& productId) { purchaseRestored_.Invoke(productId); }

private:
    hm::core::Signal<> initializationSucceed_;
    hm::core::Signal<const std::string&> initializationFailed_;
    hm::core::Signal<const std::string&> purchaseRestored_;
};

}  // namespace Brindlewick::Modules::Purchasing
