#pragma once
// Steps the main thread's task scheduler a frame at a time on a manual clock (game, real and
// date time all follow it). Resets the scheduler when it goes away.

#include <cstdint>

#include "platform/core/Clock.h"
#include "platform/tasks/FrameTime.h"
#include "platform/tasks/Scheduler.h"

namespace hm::test {

class Frames {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    Frames() = default;
    ~Frames() { hm::tasks::Scheduler::ResetForTests(); }
    Frames(const Frames&) = delete;
    Frames& operator=(const Frames&) = delete;

    void Step(double seconds = kFrameSeconds) {
        clock.Advance(seconds);
        frame_.frameCount += 1;
        frame_.deltaTime = static_cast<float>(seconds);
        frame_.unscaledDeltaTime = static_cast<float>(seconds);
        frame_.time += seconds;
        frame_.unscaledTime += seconds;
        hm::tasks::Scheduler::Update(frame_);
    }
    // Whole frames until `seconds` more have passed.
    void Run(double seconds) {
        const double end = clock.Seconds() + seconds;
        while (clock.Seconds() < end) Step();
    }
    double Seconds() const { return clock.Seconds(); }

    hm::core::ManualClock clock;

private:
    hm::core::ScopedClocks scoped_{clock};
    hm::tasks::FrameTime frame_{};
};

}  // namespace hm::test
