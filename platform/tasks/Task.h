#pragma once
// Task<T>: a C++20 coroutine that runs on the main thread.
//
//   Task<int> CountDown(Lifetime lifetime) {
//       co_await Delay(0.5, lifetime);       // scaled time, see Scheduler.h
//       int n = co_await other;              // waits for another task, rethrowing its failure
//       co_return n + 1;
//   }
//
// A task starts running when it is called (up to its first suspension), like the original
// game's asynchronous methods; the returned handle is its result. Several coroutines may await
// one task. Outcomes: Succeeded, Faulted (an exception) or Canceled (an
// OperationCanceledException escaped, e.g. from a wait whose lifetime ended); awaiting a failed
// task rethrows the same exception, so cancellation passes through nested tasks as Canceled.
//
// Waiters of a completed task resume at once, inside the completing call. A Faulted task whose
// exception nobody observed (by co_await, Result() or Exception()) is reported to the
// unobserved-exception hook when its last handle goes away; call Forget() to drop a task on
// purpose. Canceled tasks are never reported. Main thread only.
//
// Compiler caveat (g++ 12): a lambda or aggregate temporary written inside a co_await expression
// is destroyed twice. Lambdas there must capture only `this`, pointers, references or plain
// values; name anything that owns resources first (`auto p = [atom] {...}; co_await WaitUntil(p);`).
// WaitUntil rejects such temporaries at compile time.

#include "platform/core/Exceptions.h"
#include "platform/tasks/detail/TaskState.h"

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace hm::tasks {

// Receives failures that no one observed. The default logs "[Tasks] Unobserved task exception: <what>".
using UnobservedExceptionHandler = std::function<void(std::exception_ptr)>;
void SetUnobservedExceptionHandler(UnobservedExceptionHandler handler);
void ResetUnobservedExceptionHandler();

template <class T = void>
class Task;

namespace detail {

void ReportUnobserved(std::exception_ptr error);

struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> self) noexcept {
        auto state = self.promise().state;  // outlives the frame
        self.destroy();
        state->ResumeContinuations();
    }
    void await_resume() noexcept {}
};

template <class T>
class PromiseBase {
public:
    PromiseBase() : state(std::make_shared<TaskState<T>>()) {}
    ~PromiseBase() {
        // Destroyed while suspended: nobody will ever complete the task.
        if (!state->IsDone()) state->Abandon();
    }
    Task<T> get_return_object() noexcept;
    std::suspend_never initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { state->Fail(std::current_exception()); }

    std::shared_ptr<TaskState<T>> state;
};

template <class T>
class Promise final : public PromiseBase<T> {
public:
    template <class U>
    void return_value(U&& value) {
        this->state->value.emplace(std::forward<U>(value));
        this->state->status = TaskStatus::Succeeded;
    }
};

template <>
class Promise<void> final : public PromiseBase<void> {
public:
    void return_void() noexcept { state->status = TaskStatus::Succeeded; }
};

template <class T>
struct TaskAwaiter {
    std::shared_ptr<TaskState<T>> state;

    bool await_ready() const noexcept { return state == nullptr || state->IsDone(); }
    void await_suspend(std::coroutine_handle<> waiter) { state->continuations.push_back({waiter, {}}); }
    T await_resume() const {
        if constexpr (std::is_void_v<T>) {
            if (state) state->ThrowIfFailed();
        } else {
            if (!state) throw hm::core::InvalidOperationException("Awaited an empty task");
            state->ThrowIfFailed();
            return *state->value;
        }
    }
};

}  // namespace detail

template <class T>
class [[nodiscard]] Task {
public:
    using promise_type = detail::Promise<T>;
    using ValueType = T;

    // An empty task: a Task<void> counts as completed, a Task<T> has no result.
    Task() = default;

    static Task FromException(std::exception_ptr error) {
        Task task(std::make_shared<detail::TaskState<T>>());
        task.state_->Fail(std::move(error));
        return task;
    }
    static Task FromCanceled() { return FromException(std::make_exception_ptr(hm::core::OperationCanceledException())); }

    TaskStatus Status() const {
        if (!state_) return std::is_void_v<T> ? TaskStatus::Succeeded : TaskStatus::Pending;
        return state_->status;
    }
    bool IsCompleted() const { return Status() != TaskStatus::Pending; }
    bool IsCompletedSuccessfully() const { return Status() == TaskStatus::Succeeded; }
    bool IsFaulted() const { return Status() == TaskStatus::Faulted; }
    bool IsCanceled() const { return Status() == TaskStatus::Canceled; }

    // The failure of a Faulted or Canceled task (null otherwise); marks it observed.
    std::exception_ptr Exception() const {
        if (!state_) return nullptr;
        state_->observed = true;
        return state_->error;
    }

    // The result of a completed task; rethrows its failure. Throws InvalidOperationException
    // while the task is pending.
    decltype(auto) Result() const {
        if (!IsCompleted()) throw hm::core::InvalidOperationException("The task has not completed yet");
        if constexpr (std::is_void_v<T>) {
            if (state_) state_->ThrowIfFailed();
        } else {
            state_->ThrowIfFailed();
            return static_cast<const T&>(*state_->value);
        }
    }

    // Runs `callback` when the task completes (at once if it has). The callback should not throw;
    // if it does, the exception is logged.
    void OnCompleted(std::function<void()> callback) const {
        if (!callback) return;
        if (IsCompleted()) {
            callback();
            return;
        }
        state_->continuations.push_back({{}, std::move(callback)});
    }

    // Drops this handle on purpose; a later failure goes to the unobserved-exception hook.
    void Forget() { state_.reset(); }

    detail::TaskAwaiter<T> operator co_await() const { return {state_}; }

    friend bool operator==(const Task& a, const Task& b) { return a.state_ == b.state_; }

private:
    template <class>
    friend class detail::PromiseBase;
    template <class>
    friend class CompletionSource;
    explicit Task(std::shared_ptr<detail::TaskState<T>> state) : state_(std::move(state)) {}

    std::shared_ptr<detail::TaskState<T>> state_;
};

template <class T>
Task<T> detail::PromiseBase<T>::get_return_object() noexcept {
    return Task<T>(state);
}

// A task that has already succeeded.
template <class T>
Task<std::decay_t<T>> FromResult(T&& value) {
    co_return std::forward<T>(value);
}
Task<> CompletedTask();

}  // namespace hm::tasks
