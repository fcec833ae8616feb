/*
 * Holds on to one touch between calls through fingerId_. A call walks the touches until it meets
 * the followed finger or the eligible one numbered touchNum_, then turns its phase into a state.
 */
#include "foundation/runtime/FingerInput.h"

#include "platform/engine/Engine.h"
#include "platform/engine/input/Input.h"

namespace Velloran {

using hm::engine::Touch;
using hm::engine::TouchPhase;

FingerState FingerInput::GetFingerState(glm::vec3& position) {
    return GetFingerState(position, hm::engine::Engine::Instance().GetInput());
}

FingerState FingerInput::GetFingerState(glm::vec3& position, const hm::engine::Input& input) {
    const Touch* reported = nullptr;
    int eligible = 0;
    for (const Touch& touch : input.Touches()) {
        // Tested before the eligibility rules, which would otherwise skip the followed finger when
        // it ends or lies over the UI.
        if (fingerId_ && touch.fingerId == *fingerId_) {
            reported = &touch;
            break;
        }
        if (input.IsPointerOverUI(touch.fingerId) || touch.phase == TouchPhase::Ended ||
            touch.phase == TouchPhase::Canceled)
            continue;
        // The count rises on a mismatch too: with touchNum_ 1 the first eligible touch compares 0
        // and is passed over, the second compares 1 and is taken.
        if (eligible++ == touchNum_) {
            fingerId_ = touch.fingerId;
            reported = &touch;
            break;
        }
    }
    if (reported == nullptr) {
        fingerId_.reset();
        position = glm::vec3(0.0f);
        return FingerState::None;
    }
    position = glm::vec3(reported->position, 0.0f);
    switch (reported->phase) {
        case TouchPhase::Began:
            return FingerState::Down;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            return FingerState::Pressed;
        case TouchPhase::Ended:
            // With the id dropped, a second call on the same touches does not report Up again.
            fingerId_.reset();
            return FingerState::Up;
        case TouchPhase::Canceled:
            fingerId_.reset();
            return FingerState::None;
    }
    return FingerState::None;
}

}  // namespace Velloran
