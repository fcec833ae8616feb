/*
 * Registers one console action per legacy product, and each starts a purchase coroutine that logs
 * its own outcome. The action does not wait for the store, so the log is where the result shows.
 */
#include "services/console/QuillonPurchases.h"

#include <exception>

#include "platform/core/DebugConsole.h"
#include "platform/core/Log.h"
#include "services/purchasing/Purchasing.h"
#include "services/purchasing/PurchasingModule.h"

namespace BWK::Hollowmere::Scripts::Console {

void QuillonPurchases::Setup() {
    for (const Product& product : kProducts) {
        // The lambda captures this string by value, so it owns the id for as long as the action
        // stays registered.
        const std::string productId = product.productId;
        hm::core::DebugConsole::RegisterAction(product.actionName, [productId] {
            using Brindlewick::Modules::Purchasing::PurchasingModule;
            // Nobody awaits the task, which is why Purchase catches and logs errors itself.
            Purchase(PurchasingModule::Instance().Purchasing(), productId).Forget();
        });
    }
}

// `productId` is taken by value because the coroutine still needs it after the caller has
// returned; `purchasing` is a reference and must stay alive until the purchase ends.
hm::tasks::Task<> QuillonPurchases::Purchase(Brindlewick::Modules::Purchasing::Purchasing& purchasing,
                                             std::string productId) {
    try {
        // Named first: a temporary inside co_await is destroyed twice by g++ 12.
        hm::tasks::Task<Brindlewick::Modules::Purchasing::PurchaseResultPtr> purchase = purchasing.Purchase(productId);
        const Brindlewick::Modules::Purchasing::PurchaseResultPtr result = co_await purchase;
        // A null result is logged as "no result" instead of being dereferenced.
        hm::core::Log::Info("QuillonPurchases", productId + ": " + (result ? result->ToString() : std::string("no result")));
    } catch (const std::exception& error) {
        hm::core::Log::Error("QuillonPurchases", productId + ": " + error.what());
    }
}

}  // namespace BWK::Hollowmere::Scripts::Console
