/*
 * Keeps two separately captured contexts, each a thread id paired with a queue to post to. Both
 * stay empty until their capture call.
 */
#include "publisher/core/native/VantorThread.h"

#include "platform/tasks/Scheduler.h"

namespace Quenmark {
namespace {

std::optional<SynchronizationContext>& Captured() {
    static std::optional<SynchronizationContext> context;
    return context;
}

std::optional<SynchronizationContext>& MainContext() {
    static std::optional<SynchronizationContext> context;
    return context;
}

}  // namespace

SynchronizationContext SynchronizationContext::Current() {
    // The id is the calling thread's, but the queue is the main thread's whoever calls, so capture
    // on the main thread if the two are to match.
    return {std::this_thread::get_id(), &hm::tasks::Scheduler::MainThread()};
}

void SynchronizationContext::Post(std::function<void()> action) const {
    if (queue && action) queue->Post(std::move(action));
}

// Each call replaces the earlier capture, whereas `_initialize` below keeps the first until a
// reset.
void VantorThread::Capture() { Captured() = SynchronizationContext::Current(); }
const std::optional<SynchronizationContext>& VantorThread::Context() { return Captured(); }
void VantorThread::ResetForTests() { Captured().reset(); }

void VantorMainThread::_initialize() {
    if (!MainContext()) MainContext() = SynchronizationContext::Current();
}
const std::optional<SynchronizationContext>& VantorMainThread::Context() { return MainContext(); }
void VantorMainThread::ResetForTests() { MainContext().reset(); }

}  // namespace Quenmark
