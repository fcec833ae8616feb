#include "services/purchasing/Purchasing.h"

namespace Brindlewick::Modules::Purchasing {
namespace {
constexpr const char* kTag = "Purchasing";
}  // namespace

// The installer's asset set destroys the facade and its provider in no set order, so the
// forwarders check that the facade still exists instead of the facade unsubscribing.
Purchasing::Purchasing(IPurchasingProvider& provider)
    : provider_(provider), self_(std::make_shared<Purchasing*>(this)) {
    std::weak_ptr<Purchasing*> self = self_;
    provider_.InitializationSucceed().Subscribe([self] {
        if (auto facade = self.lock()) (*facade)->initializationSucceed_.Invoke();
    });
    provider_.InitializationFailed().Subscribe([self](const std::string& error) {
        if (auto facade = self.lock()) (*facade)->initializationFailed_.Invoke(error);
    });
    provider_.PurchaseRestored().Subscribe([self](const std::string& productId) {
        if (auto facade = self.lock()) (*facade)->purchaseRestored_.Invoke(productId);
    });
}

hm::tasks::Task<PurchaseResultPtr> Purchasing::Purchase(std::string productId) {
    purchaseInitiated_.InvokeIsolated(kTag, productId);
    // Named first: g++ 12 destroys owning temporaries inside a co_await expression twice.
    hm::tasks::Task<PurchaseResultPtr> purchase = provider_.Purchase(productId);
    PurchaseResultPtr result = co_await purchase;
    purchaseFinished_.InvokeIsolated(kTag, productId, result);
    co_return result;
}

}  // namespace Brindlewick::Modules::Purchasing
