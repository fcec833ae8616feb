/*
 * Turns a service's callback into a task completed on the main thread, and bounds the wait for a
 * task by racing it against a real-time timer.
 */
#include "services/outside/ServiceWaits.h"

#include "platform/core/Exceptions.h"
#include "platform/reactive/Lifetime.h"

namespace Brindlewick::Modules {

namespace {
hm::tasks::Task<> ExpireAfter(double seconds, hm::reactive::Lifetime lifetime, hm::tasks::CompletionSource<bool> done) {
    try {
        co_await hm::tasks::DelayRealtime(seconds, lifetime);
    } catch (const hm::core::OperationCanceledException&) {
        co_return;  // the answer came first
    }
    done.TrySetResult(false);
}
}  // namespace

MainThreadSignal OnMainThreadSignal() {
    hm::tasks::CompletionSource<> source;
    auto setter = [source] { hm::tasks::Scheduler::MainThread().Post([source] { source.TrySetResult(); }); };
    return {source.Task(), std::move(setter)};
}

hm::tasks::Task<bool> CompletesWithin(hm::tasks::Task<> task, double seconds) {
    if (task.IsCompleted()) co_return true;
    hm::tasks::CompletionSource<bool> done;
    // `done` is captured by copy, and its copies share one state with the timer's: the first to
    // set a result wins and the later attempt changes nothing.
    task.OnCompleted([done] { done.TrySetResult(true); });
    hm::reactive::LifetimeController timer;
    ExpireAfter(seconds, timer.Lifetime(), done).Forget();
    auto outcome = done.Task();
    const bool completed = co_await outcome;
    // Cancels the delay when the task won; otherwise it would run on for the rest of `seconds`.
    timer.Dispose();
    co_return completed;
}

}  // namespace Brindlewick::Modules
