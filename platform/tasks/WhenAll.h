#pragma once
// Waits for every task of a list.
//
//   co_await WhenAll(std::move(initializations));
//   std::vector<int> counts = co_await WhenAll(std::move(countTasks));
//
// The result completes when every task has completed, whatever their order. If any failed, it
// fails with the first Faulted task's exception (in list order), else with cancellation when
// any was Canceled; every task's failure counts as observed. An empty list completes at once.

#include "platform/tasks/Task.h"

#include <exception>
#include <vector>

namespace hm::tasks {

namespace detail {
template <class T>
void Settle(Task<T>& task, std::exception_ptr& faulted, std::exception_ptr& canceled) {
    std::exception_ptr error = task.Exception();
    if (!error) return;
    if (task.IsCanceled()) {
        if (!canceled) canceled = error;
    } else if (!faulted) {
        faulted = error;
    }
}
}  // namespace detail

inline Task<> WhenAll(std::vector<Task<>> tasks) {
    std::exception_ptr faulted, canceled;
    for (auto& task : tasks) {
        try {
            co_await task;
        } catch (...) {
            detail::Settle(task, faulted, canceled);
        }
    }
    if (faulted) std::rethrow_exception(faulted);
    if (canceled) std::rethrow_exception(canceled);
}

template <class T>
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
    std::exception_ptr faulted, canceled;
    for (auto& task : tasks) {
        try {
            co_await task;
        } catch (...) {
            detail::Settle(task, faulted, canceled);
        }
    }
    if (faulted) std::rethrow_exception(faulted);
    if (canceled) std::rethrow_exception(canceled);
    std::vector<T> results;
    results.reserve(tasks.size());
    for (auto& task : tasks) results.push_back(task.Result());
    co_return results;
}

}  // namespace hm::tasks
