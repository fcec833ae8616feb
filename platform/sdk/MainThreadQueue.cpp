/*
 * Collects work under a mutex and runs it in posting order when drained.
 */
#include "platform/sdk/MainThreadQueue.h"

#include <exception>

#include "platform/core/Log.h"

namespace hm::sdk {

void MainThreadQueue::Post(std::function<void()> work) {
    if (!work) return;
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
}

int MainThreadQueue::Drain() {
    // The swap empties the queue under the lock and the work runs without it, so work may call
    // Post; what it posts waits for the next Drain.
    std::deque<std::function<void()>> now;
    {
        std::lock_guard lock(mutex_);
        now.swap(queue_);
    }
    int ran = 0;
    for (auto& work : now) {
        try {
            work();
        } catch (const std::exception& error) {
            core::Log::Exception(error);
        }
        // Work that threw counts too.
        ++ran;
    }
    return ran;
}

size_t MainThreadQueue::Pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

}  // namespace hm::sdk
