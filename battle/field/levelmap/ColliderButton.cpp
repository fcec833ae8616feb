/*
 * Remembers where an accepted press began and fires the click signal on release if the pointer has
 * barely moved.
 */
#include "battle/field/levelmap/ColliderButton.h"

#include "platform/engine/Engine.h"
#include "platform/engine/input/Input.h"

namespace BWK::Hollowmere::ECS::Code::Simulation {

void ColliderButton::Press(glm::vec3 pointerPosition, bool rejected) {
    if (!rejected) pressPosition_ = pointerPosition;
}

void ColliderButton::Release(glm::vec3 pointerPosition, bool rejected) {
    if (!pressPosition_) return;
    const glm::vec3 pressed = *pressPosition_;
    // The press is used up before the widget check, so a release over a widget cannot leave it for
    // a later one.
    pressPosition_.reset();
    if (rejected) return;
    const glm::vec3 moved = pointerPosition - pressed;
    // Squared lengths avoid a root: a move of (30, 9) gives 981 and clicks, (30, 10) gives 1000
    // and does not.
    if (glm::dot(moved, moved) < MaxSqrMagnitude) onClick_.InvokeIsolated("ColliderButton");
}

void ColliderButton::OnMouseDown() { Press(PointerPosition(), Rejected()); }

void ColliderButton::OnMouseUpAsButton() { Release(PointerPosition(), Rejected()); }

bool ColliderButton::Rejected() {
    return hm::engine::Engine::Instance().GetInput().IsPointerOverUI(hm::engine::Input::kMousePointerId);
}

glm::vec3 ColliderButton::PointerPosition() { return hm::engine::Engine::Instance().GetInput().MousePosition(); }

}  // namespace BWK::Hollowmere::ECS::Code::Simulation
