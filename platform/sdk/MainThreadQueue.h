#pragma once
// A queue through which answers that arrive on another thread reach the main thread: any thread
// may `Post`, the main thread runs what was posted with `Drain` once per frame.
//
// Kept deliberately small: the task scheduler in platform/tasks owns the game's own main-thread
// queue; this one serves the outside-service stand-ins and their callers until that one can be
// used in its place.

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace hm::sdk {

class MainThreadQueue {
public:
    // Thread-safe. An empty function is ignored.
    void Post(std::function<void()> work);

    // Main thread only. Runs, in posting order, what was posted before the call; work posted while
    // draining runs at the next call. An exception thrown by one piece of work is logged and the
    // rest still run. Returns how many ran.
    int Drain();

    size_t Pending() const;

private:
    mutable std::mutex mutex_;
    std::deque<std::function<void()>> queue_;
};

}  // namespace hm::sdk
