#pragma once
// A task completed by hand.
//
//   CompletionSource<ConsentResult> source;
//   widget.OnContinue = [source](ConsentResult r) { source.TrySetResult(r); };  // first result counts
//   ConsentResult result = co_await source.Task();
//
// Copies share one task. The Try forms return false when the task has already completed; the
// Set forms throw InvalidOperationException then. Waiters resume inside the completing call.
// When the last copy goes away before completion, coroutines still waiting are destroyed
// without resuming (a copy kept inside the waiting coroutine itself keeps it waiting for good).
// Main thread only.

#include "platform/core/Exceptions.h"
#include "platform/tasks/Task.h"

#include <exception>
#include <memory>
#include <utility>

namespace hm::tasks {

template <class T = void>
class CompletionSource {
public:
    CompletionSource()
        : state_(std::make_shared<detail::TaskState<T>>()), producer_(std::make_shared<Producer>(state_)) {}

    hm::tasks::Task<T> Task() const { return hm::tasks::Task<T>(state_); }
    bool IsCompleted() const { return state_->IsDone(); }

    template <class U = T>
        requires(!std::is_void_v<U>)
    bool TrySetResult(U value) const {
        if (state_->IsDone()) return false;
        state_->value.emplace(std::move(value));
        state_->status = TaskStatus::Succeeded;
        Wake();
        return true;
    }
    template <class U = T>
        requires std::is_void_v<U>
    bool TrySetResult() const {
        if (state_->IsDone()) return false;
        state_->status = TaskStatus::Succeeded;
        Wake();
        return true;
    }
    bool TrySetException(std::exception_ptr error) const {
        if (state_->IsDone()) return false;
        state_->Fail(std::move(error));
        Wake();
        return true;
    }
    bool TrySetCanceled() const { return TrySetException(std::make_exception_ptr(hm::core::OperationCanceledException())); }

    template <class U = T>
        requires(!std::is_void_v<U>)
    void SetResult(U value) const {
        if (!TrySetResult(std::move(value))) ThrowCompleted();
    }
    template <class U = T>
        requires std::is_void_v<U>
    void SetResult() const {
        if (!TrySetResult()) ThrowCompleted();
    }
    void SetException(std::exception_ptr error) const {
        if (!TrySetException(std::move(error))) ThrowCompleted();
    }
    void SetCanceled() const {
        if (!TrySetCanceled()) ThrowCompleted();
    }

private:
    void Wake() const {
        auto keep = state_;  // a waiter may drop the last copy of this source
        keep->ResumeContinuations();
    }
    [[noreturn]] static void ThrowCompleted() {
        throw hm::core::InvalidOperationException(
            "An attempt was made to transition a task to a final state when it had already completed.");
    }

    // Waiters hold the task's state, and the state holds the waiters; the producers' count
    // breaks that cycle when the last copy of the source goes away.
    struct Producer {
        explicit Producer(std::shared_ptr<detail::TaskState<T>> s) : state(std::move(s)) {}
        ~Producer() {
            if (!state->IsDone()) state->Abandon();
        }
        std::shared_ptr<detail::TaskState<T>> state;
    };

    std::shared_ptr<detail::TaskState<T>> state_;
    std::shared_ptr<Producer> producer_;
};

}  // namespace hm::tasks
