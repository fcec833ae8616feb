#pragma once
// The main thread's per-frame task scheduler and the waits it serves.
//
//   co_await Yield();                        // the next frame's Update
//   co_await DelayFrames(10);                // ten Updates from now
//   co_await Delay(0.5, lifetime);           // 0.5 s of scaled time: frozen at time scale 0
//   co_await DelayRealtime(0.15, lifetime);  // 0.15 s of real (unscaled) time
//
// The frame loop calls `Scheduler::Update(frame)` once per frame at the update step. Update first
// drains the main-thread queue, then resumes the waits that are due, in the order they began
// waiting. A wait that begins during an Update counts from the next one. Delays add the frame's
// delta at each later Update and resume once the sum reaches the duration, so the shortest delay
// is one frame.
//
// Every wait takes an optional lifetime. When the lifetime ends, the wait resumes at once,
// inside the Dispose call, by throwing OperationCanceledException at the co_await (a lifetime
// that has already ended throws without waiting). Main thread only.

#include "platform/reactive/Lifetime.h"
#include "platform/tasks/FrameTime.h"
#include "platform/tasks/MainThreadQueue.h"

#include <coroutine>
#include <cstddef>
#include <vector>

namespace hm::tasks {

namespace detail {
// One suspended wait; lives in the awaiting coroutine's frame.
struct TimedWait {
    enum class Kind { Frames, Scaled, Realtime };
    Kind kind = Kind::Frames;
    int framesLeft = 0;
    double duration = 0;  // seconds
    double elapsed = 0;   // seconds
    std::coroutine_handle<> handle;
    size_t slot = 0;
    bool canceled = false;
    hm::reactive::LifetimeRegistration registration;
};

class ScheduledWait;
}  // namespace detail

class Scheduler {
public:
    static void Update(const FrameTime& frame);
    // The frame of the last Update.
    static const FrameTime& Time();
    // Thread-safe entry for other threads: work runs at the next Update.
    static MainThreadQueue& MainThread();
    // Waits still suspended (timed waits and wait-untils).
    static size_t PendingCount();
    // Test teardown: destroys every coroutine still waiting here, clears the queue and the time.
    static void ResetForTests();

    // For the awaitables.
    static void Add(detail::TimedWait* wait);
    static void Remove(detail::TimedWait* wait);
    static void Track(detail::ScheduledWait* wait);
    static void Untrack(detail::ScheduledWait* wait);
};

namespace detail {

class TimedAwaiter {
public:
    TimedAwaiter(TimedWait::Kind kind, int frames, double seconds, hm::reactive::Lifetime lifetime);
    ~TimedAwaiter();
    TimedAwaiter(const TimedAwaiter&) = delete;
    TimedAwaiter& operator=(const TimedAwaiter&) = delete;

    bool await_ready() const noexcept { return lifetime_.IsDisposed() || ready_; }
    void await_suspend(std::coroutine_handle<> handle);
    void await_resume();

private:
    TimedWait wait_;
    hm::reactive::Lifetime lifetime_;
    bool ready_ = false;
};

// Wait-untils are tracked so tests can destroy their frames; see WaitUntil.h.
class ScheduledWait {
public:
    virtual ~ScheduledWait() = default;
    virtual void DestroyWaiter() = 0;
    size_t trackSlot = 0;
};

}  // namespace detail

// Resumes at the next frame's Update.
detail::TimedAwaiter Yield(hm::reactive::Lifetime lifetime = {});
// Resumes after `frames` Updates; 0 or less does not wait.
detail::TimedAwaiter DelayFrames(int frames, hm::reactive::Lifetime lifetime = {});
// Resumes after `seconds` of scaled time (at least one frame).
detail::TimedAwaiter Delay(double seconds, hm::reactive::Lifetime lifetime = {});
// Resumes after `seconds` of unscaled time (at least one frame).
detail::TimedAwaiter DelayRealtime(double seconds, hm::reactive::Lifetime lifetime = {});

}  // namespace hm::tasks
