/*
 * Pairs each purchase sent to the store with a task and a time-out. Enter adds the entry and
 * starts its timer; then Complete or the timer, whichever is first, removes the entry and settles
 * the task. The other finds nothing left to do.
 */
#include "services/purchasing/PendingPurchases.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/tasks/Scheduler.h"

namespace Brindlewick::Modules::Purchasing {

PendingPurchases::PendingPurchases(std::string tag, double timeoutSeconds)
    : tag_(std::move(tag)), timeoutSeconds_(timeoutSeconds) {}

PendingPurchases::~PendingPurchases() {
    // Ends the time-out waits before the entries they name go away.
    for (auto& [id, entry] : entries_) entry.timer->Dispose();
}

hm::tasks::Task<PurchaseResultPtr> PendingPurchases::Enter(const std::string& productId) {
    if (Contains(productId))
        throw hm::core::InvalidOperationException("A purchase of '" + productId + "' is already pending");
    // A reference into a std::map stays valid when other entries are added or removed.
    Entry& entry = entries_[productId];
    entry.timer = std::make_unique<hm::reactive::LifetimeController>();
    hm::tasks::Task<PurchaseResultPtr> task = entry.source.Task();
    ExpireAfterTimeout(productId, entry.timer->Lifetime()).Forget();
    return task;
}

bool PendingPurchases::Complete(const std::string& productId, PurchaseResultPtr result) {
    const auto found = entries_.find(productId);
    if (found == entries_.end()) return false;
    // Copied out because the erase below destroys the entry; the copy still completes the task
    // that Enter returned.
    hm::tasks::CompletionSource<PurchaseResultPtr> source = found->second.source;
    // The timer finds its entry by id alone. Left running after a purchase entered at 0 s, it
    // would at 600 s fail a new purchase of the same product entered at 590 s.
    found->second.timer->Dispose();
    entries_.erase(found);
    hm::tasks::Scheduler::MainThread().Post([source, result] { source.TrySetResult(result); });
    return true;
}

hm::tasks::Task<> PendingPurchases::ExpireAfterTimeout(std::string productId, hm::reactive::Lifetime lifetime) {
    // Ended by `Complete`: the wait then throws and nothing below runs.
    co_await hm::tasks::DelayRealtime(timeoutSeconds_, lifetime);
    const auto found = entries_.find(productId);
    if (found == entries_.end()) co_return;
    hm::tasks::CompletionSource<PurchaseResultPtr> source = found->second.source;
    // Erased before the result is set, so a caller resumed by it can enter the same product again.
    entries_.erase(found);
    hm::core::Log::Warning(tag_, "Purchase of '" + productId + "' got no answer from the store; failed as timed out");
    source.TrySetResult(PurchaseResult::Failed(kTimedOut));
}

}  // namespace Brindlewick::Modules::Purchasing
