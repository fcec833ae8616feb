#pragma once
// Internals of Task<T>; include Task.h instead.

#include <coroutine>
#include <exception>
#include <functional>
#include <optional>
#include <vector>

namespace hm::tasks {

enum class TaskStatus { Pending, Succeeded, Faulted, Canceled };

namespace detail {

// Who waits for a task: a suspended coroutine or a plain callback.
struct Continuation {
    std::coroutine_handle<> handle;
    std::function<void()> callback;
};

class TaskStateBase {
public:
    TaskStateBase() = default;
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;
    // A failure nobody looked at goes to the unobserved-exception hook here.
    ~TaskStateBase();

    bool IsDone() const { return status != TaskStatus::Pending; }
    // Stores a failure: OperationCanceledException makes the task Canceled, anything else Faulted.
    void Fail(std::exception_ptr failure);
    // Wakes every waiter, in the order they started waiting.
    void ResumeContinuations();
    // The producer went away without an outcome: waiting coroutines are destroyed unresumed.
    void Abandon();
    // Rethrows the failure of a Faulted or Canceled task and marks it observed.
    void ThrowIfFailed();

    TaskStatus status = TaskStatus::Pending;
    std::exception_ptr error;
    bool observed = false;
    std::vector<Continuation> continuations;
};

template <class T>
class TaskState final : public TaskStateBase {
public:
    std::optional<T> value;
};

template <>
class TaskState<void> final : public TaskStateBase {};

}  // namespace detail
}  // namespace hm::tasks
