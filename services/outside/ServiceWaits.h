#pragma once
// Waiting for outside services: their answers may come inside the call, later, never, or on
// another thread.
//
//   auto answer = OnMainThread<DependencyStatus>();          // a source and a thread-safe setter
//   service.CheckAndFixDependencies(answer.setter);
//   auto within = CompletesWithin(answer.task, 10.0);        // name tasks before co_await (g++ 12)
//   if (!co_await within) ...                                // no answer in 10 s of real time
//
// Answers are always posted through the scheduler's main-thread queue, so the code after the
// wait runs on the main thread at the next frame's update.

#include <functional>
#include <memory>

#include "platform/tasks/CompletionSource.h"
#include "platform/tasks/Scheduler.h"
#include "platform/tasks/Task.h"

namespace Brindlewick::Modules {

template <typename T>
struct MainThreadAnswer {
    hm::tasks::Task<T> task;
    std::function<void(T)> setter;  // callable from any thread, any number of times; the first counts
};

template <typename T>
MainThreadAnswer<T> OnMainThread() {
    hm::tasks::CompletionSource<T> source;
    auto setter = [source](T value) {
        hm::tasks::Scheduler::MainThread().Post([source, value] { source.TrySetResult(value); });
    };
    return {source.Task(), std::move(setter)};
}

struct MainThreadSignal {
    hm::tasks::Task<> task;
    std::function<void()> setter;
};
MainThreadSignal OnMainThreadSignal();

// True once `task` has completed (whatever its outcome: await it for that), false when
// `seconds` of real time passed first. Never throws.
hm::tasks::Task<bool> CompletesWithin(hm::tasks::Task<> task, double seconds);

template <typename T>
hm::tasks::Task<bool> CompletesWithin(hm::tasks::Task<T> task, double seconds) {
    hm::tasks::CompletionSource<> done;
    task.OnCompleted([done] { done.TrySetResult(); });
    auto within = CompletesWithin(done.Task(), seconds);
    co_return co_await within;
}

}  // namespace Brindlewick::Modules
