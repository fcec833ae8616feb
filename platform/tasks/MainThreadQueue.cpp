/*
 * Posted actions collect in one vector under the mutex and run from a second one outside it, so a
 * slow action does not block threads that post.
 */
#include "platform/tasks/MainThreadQueue.h"

#include "platform/core/Log.h"

#include <exception>
#include <string>

namespace hm::tasks {

void MainThreadQueue::Post(std::function<void()> action) {
    if (!action) return;
    std::lock_guard lock(mutex_);
    queued_.push_back(std::move(action));
}

size_t MainThreadQueue::Drain() {
    {
        std::lock_guard lock(mutex_);
        // The lock ends with this block, so an action can call Post without deadlocking, and its
        // push_back cannot reallocate the vector being iterated.
        draining_.swap(queued_);
    }
    size_t count = draining_.size();
    for (auto& action : draining_) {
        try {
            action();
        } catch (const std::exception& e) {
            hm::core::Log::Error("Tasks", std::string("Posted action failed: ") + e.what());
        }
    }
    draining_.clear();
    return count;
}

size_t MainThreadQueue::Count() const {
    std::lock_guard lock(mutex_);
    return queued_.size();
}

void MainThreadQueue::Clear() {
    std::lock_guard lock(mutex_);
    queued_.clear();
}

}  // namespace hm::tasks
