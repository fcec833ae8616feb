#pragma once
// Follows one finger that is not over the UI.
//
//   FingerInput finger(0);
//   glm::vec3 position;
//   switch (finger.GetFingerState(position)) { case FingerState::Down: ... }
//
// Each call walks the frame's touches in the engine's order. The followed finger is reported
// wherever it is (also over the UI). Any other touch counts as eligible when it is neither over
// the UI nor ending; the eligible touch number `touchNum` (0 for the first) becomes the followed
// finger. A touch is reported by phase: began gives Down, moved or stationary give Pressed, ended
// gives Up and cancelled gives None (both stop the following). When nothing is reported the
// following stops and the position is zero. A touch taken up after it began (it came off the UI)
// is reported as Pressed, never Down. Main thread only, with an engine.

#include <optional>

#include <glm/glm.hpp>

#include "foundation/runtime/FingerState.h"

namespace hm::engine {
class Input;
}

namespace Velloran {

class FingerInput {
public:
    explicit FingerInput(int touchNum = 0) : touchNum_(touchNum) {}

    // `position`: the finger's screen position in pixels, z = 0.
    FingerState GetFingerState(glm::vec3& position);
    // As above, reading the given input (the engine's when omitted).
    FingerState GetFingerState(glm::vec3& position, const hm::engine::Input& input);

    int TouchNum() const { return touchNum_; }
    std::optional<int> FingerId() const { return fingerId_; }

private:
    int touchNum_;
    std::optional<int> fingerId_;
};

}  // namespace Velloran
