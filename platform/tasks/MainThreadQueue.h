#pragma once
// Work posted from any thread, run on the main thread when the queue is drained.
//
// `Scheduler::Update` drains the scheduler's queue once per frame, before it resumes waits.
// Work posted while draining runs at the next drain. An action that throws is logged.

#include <functional>
#include <mutex>
#include <vector>

namespace hm::tasks {

class MainThreadQueue {
public:
    // Thread-safe.
    void Post(std::function<void()> action);
    // Main thread: runs everything posted so far, in posting order; returns how many ran.
    size_t Drain();
    // Thread-safe.
    size_t Count() const;
    // Drops everything queued without running it.
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> queued_;
    std::vector<std::function<void()>> draining_;
};

}  // namespace hm::tasks
