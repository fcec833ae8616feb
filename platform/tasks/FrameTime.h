#pragma once
// One frame's timing, as the frame loop hands it to the per-frame schedulers.

#include <cstdint>

namespace hm::tasks {

struct FrameTime {
    std::int64_t frameCount = 0;   // frames since start-up
    float deltaTime = 0;           // seconds, scaled by the time scale (0 while paused)
    float unscaledDeltaTime = 0;   // seconds of real time
    double time = 0;               // scaled seconds since start-up
    double unscaledTime = 0;       // real seconds since start-up
};

}  // namespace hm::tasks
