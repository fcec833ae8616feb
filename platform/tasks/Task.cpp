/*
 * Implements the outcome and waiter handling shared by tasks of every result type. A producer
 * records its outcome in the state and then calls ResumeContinuations, so woken waiters find the
 * status already set and get any failure from ThrowIfFailed. A producer that goes away without an
 * outcome calls Abandon instead.
 */
#include "platform/tasks/Task.h"

#include "platform/core/Log.h"

#include <string>

namespace hm::tasks {

namespace {
UnobservedExceptionHandler& Handler() {
    static UnobservedExceptionHandler handler;
    return handler;
}

std::string Describe(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}
}  // namespace

void SetUnobservedExceptionHandler(UnobservedExceptionHandler handler) { Handler() = std::move(handler); }
void ResetUnobservedExceptionHandler() { Handler() = nullptr; }

Task<> CompletedTask() { co_return; }

namespace detail {

void ReportUnobserved(std::exception_ptr error) {
    // An empty handler, the state before any is set and after a reset, falls through to the log.
    if (auto& handler = Handler()) {
        handler(error);
        return;
    }
    hm::core::Log::Error("Tasks", "Unobserved task exception: " + Describe(error));
}

TaskStateBase::~TaskStateBase() {
    if (status == TaskStatus::Faulted && !observed) ReportUnobserved(error);
    // Waiters of a task that never completes would otherwise leak with their frames.
    if (status == TaskStatus::Pending) Abandon();
}

void TaskStateBase::Fail(std::exception_ptr failure) {
    error = std::move(failure);
    try {
        // Rethrowing is how the type held by an exception_ptr is found out.
        std::rethrow_exception(error);
    } catch (const hm::core::OperationCanceledException&) {
        status = TaskStatus::Canceled;
    } catch (...) {
        status = TaskStatus::Faulted;
    }
}

void TaskStateBase::ThrowIfFailed() {
    observed = true;
    if (status == TaskStatus::Faulted || status == TaskStatus::Canceled) std::rethrow_exception(error);
}

void TaskStateBase::ResumeContinuations() {
    auto waiters = std::move(continuations);
    continuations.clear();
    for (auto& waiter : waiters) {
        if (waiter.handle) {
            waiter.handle.resume();
            continue;
        }
        try {
            waiter.callback();
        } catch (const std::exception& e) {
            hm::core::Log::Error("Tasks", std::string("Completion callback failed: ") + e.what());
        }
    }
}

void TaskStateBase::Abandon() {
    // The status stays Pending here, so the destructor calls Abandon again later; the emptied list
    // keeps it from destroying a handle twice. Plain callbacks are dropped without being run.
    auto waiters = std::move(continuations);
    continuations.clear();
    for (auto& waiter : waiters) {
        if (waiter.handle) waiter.handle.destroy();
    }
}

}  // namespace detail
}  // namespace hm::tasks
