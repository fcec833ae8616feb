#pragma once
// The UI's own clock: unscaled (real) time, so transitions, scrolls and polling views keep going
// while the game's time scale is 0.

#include <cstdint>

namespace hm::ui {

struct UiFrame {
    std::int64_t frameCount = 0;   // UI updates since the runtime was made
    float unscaledDeltaTime = 0;   // seconds of real time since the previous update
    double unscaledTime = 0;       // real seconds since the runtime was made
};

}  // namespace hm::ui
