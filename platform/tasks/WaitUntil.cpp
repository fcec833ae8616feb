/*
 * Suspends a coroutine until a predicate holds, with the awaiter itself acting as a node in the
 * reactive graph. The first evaluation happens in await_ready; after suspension, Execute repeats
 * it and calls Finish once the wait is over. A lifetime that ends also goes through Finish, with
 * canceled_ set.
 */
#include "platform/tasks/WaitUntil.h"

#include "platform/core/Exceptions.h"

namespace hm::tasks {

namespace detail {

WaitUntilAwaiter::WaitUntilAwaiter(std::function<bool()> predicate, hm::reactive::Lifetime lifetime)
    : ScheduledNode("WaitUntil"), predicate_(std::move(predicate)), lifetime_(std::move(lifetime)) {}

WaitUntilAwaiter::~WaitUntilAwaiter() {
    registration_.Dispose();
    Scheduler::Untrack(this);
}

bool WaitUntilAwaiter::await_ready() {
    if (lifetime_.IsDisposed()) {
        canceled_ = true;
        return true;
    }
    if (!Evaluate()) return false;
    UnlinkSources();
    return true;
}

void WaitUntilAwaiter::await_suspend(std::coroutine_handle<> handle) {
    handle_ = handle;
    Scheduler::Track(this);
    registration_ = lifetime_.Register([this] {
        canceled_ = true;
        Finish();
    });
    // Without sources no change could ever trigger Execute, so the first poll is requested here.
    if (sources_.empty()) Schedule();
}

void WaitUntilAwaiter::await_resume() {
    if (canceled_) throw hm::core::OperationCanceledException();
    if (error_) std::rethrow_exception(error_);
}

bool WaitUntilAwaiter::Evaluate() {
    bool holds = false;
    try {
        Track([&] { holds = predicate_(); });
    } catch (...) {
        error_ = std::current_exception();
        // Counts as the end of the wait, so that await_resume can rethrow the error.
        return true;
    }
    state_ = hm::reactive::detail::NodeState::Clean;
    return holds;
}

void WaitUntilAwaiter::Execute() {
    if (!sources_.empty() && !ResolveStale()) return;
    if (!Evaluate()) {
        if (sources_.empty()) Schedule();  // nothing to observe: poll at the next Recompute
        return;
    }
    // Keeps the lifetime callback from calling Finish a second time once the coroutine runs again.
    registration_.Dispose();
    Finish();
}

void WaitUntilAwaiter::Finish() {
    // All detaching comes before the resume, since no member may be touched after it.
    UnlinkSources();
    Unschedule();
    Scheduler::Untrack(this);
    handle_.resume();  // destroys this awaiter
}

void WaitUntilAwaiter::DestroyWaiter() {
    registration_.Dispose();
    handle_.destroy();
}

}  // namespace detail

detail::WaitUntilAwaiter WaitUntil(std::function<bool()> predicate, hm::reactive::Lifetime lifetime) {
    return detail::WaitUntilAwaiter(std::move(predicate), lifetime);
}

}  // namespace hm::tasks
