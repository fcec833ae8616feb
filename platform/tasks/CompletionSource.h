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
// without resuming. Main thread only.

#include "platform/core/Exceptions.h"
#include "platform/tasks/Task.h"

#include <exception>
#include <memory>
#include <utility>

namespace hm::tasks {

template <class T = void>
class CompletionSource {
public:
    CompletionSource() : state_(std::make_shared<detail::TaskState<T>>()) {}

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

    std::shared_ptr<detail::TaskState<T>> state_;
};

}  // namespace hm::tasks
