#pragma once
// The purchases a store provider has sent to the store and waits for, by product id: at most
// one per id.
//
// A completion is handed to the waiting caller only after the store's call that delivered it has
// returned (at the next frame's update): a caller resumed inside the store's callback could
// buy again while the store still holds the transaction, and see that purchase refused. A
// purchase whose answer never comes (a player who walks away from the store's dialog, a store
// that drops the request) fails with "Purchase timed out" after `timeoutSeconds` of real time,
// so no popup waits for ever; a later delivery of it then counts as a restored purchase.
// Main thread only.

#include <map>
#include <memory>
#include <string>

#include "platform/reactive/Lifetime.h"
#include "platform/tasks/CompletionSource.h"
#include "platform/tasks/Task.h"
#include "services/purchasing/PurchaseResult.h"

namespace Brindlewick::Modules::Purchasing {

class PendingPurchases {
public:
    static constexpr double kDefaultTimeoutSeconds = 600.0;  // real time
    static constexpr const char* kTimedOut = "Purchase timed out";

    // `tag` prefixes the time-out warning.
    explicit PendingPurchases(std::string tag, double timeoutSeconds = kDefaultTimeoutSeconds);
    ~PendingPurchases();
    PendingPurchases(const PendingPurchases&) = delete;
    PendingPurchases& operator=(const PendingPurchases&) = delete;

    // For purchases entered from now on.
    void SetTimeoutSeconds(double seconds) { timeoutSeconds_ = seconds; }

    bool Contains(const std::string& productId) const { return entries_.count(productId) != 0; }
    size_t Count() const { return entries_.size(); }

    // Enters a purchase of `productId`, which must not be pending. The task completes with what
    // `Complete` gives it, or fails the purchase after the time-out.
    hm::tasks::Task<PurchaseResultPtr> Enter(const std::string& productId);
    // Removes the entry and hands `result` to its caller at the next update; false when no
    // purchase of that id is pending.
    bool Complete(const std::string& productId, PurchaseResultPtr result);

private:
    struct Entry {
        hm::tasks::CompletionSource<PurchaseResultPtr> source;
        std::unique_ptr<hm::reactive::LifetimeController> timer;
    };
    hm::tasks::Task<> ExpireAfterTimeout(std::string productId, hm::reactive::Lifetime lifetime);

    std::string tag_;
    double timeoutSeconds_;
    std::map<std::string, Entry> entries_;
};

}  // namespace Brindlewick::Modules::Purchasing
