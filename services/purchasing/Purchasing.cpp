#include "services/purchasing/Purchasing.h"

namespace Brindlewick::Modules::Purchasing {
namespace {
constexpr const char* kTag = "Purchasing";
}  // namespace

Purchasing::Purchasing(IPurchasingProvider& provider) : provider_(provider) {
    succeedToken_ = provider_.InitializationSucceed().Subscribe([this] { initializationSucceed_.Invoke(); });
    failedToken_ =
        provider_.InitializationFailed().Subscribe([this](const std::string& e) { initializationFailed_.Invoke(e); });
    restoredToken_ =
        provider_.PurchaseRestored().Subscribe([this](const std::string& id) { purchaseRestored_.Invoke(id); });
}

Purchasing::~Purchasing() {
    provider_.InitializationSucceed().Unsubscribe(succeedToken_);
    provider_.InitializationFailed().Unsubscribe(failedToken_);
    provider_.PurchaseRestored().Unsubscribe(restoredToken_);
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
