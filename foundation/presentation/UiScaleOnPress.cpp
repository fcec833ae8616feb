/*
 * Eases a stored scale toward a target chosen by the pointer handlers. Down and up only set the
 * target and the animating flag; Update does the moving and clears the flag on arrival.
 */
#include "foundation/presentation/UiScaleOnPress.h"

#include <glm/geometric.hpp>

namespace Plugins::Vantor {

void UiScaleOnPress::OnEnable() {
    // A node of another kind leaves button_ null, and Interactable is then not asked.
    button_ = node != nullptr && node->Kind() == hm::ui::NodeKind::Button ? node : nullptr;
}

void UiScaleOnPress::OnPointerDown() {
    if (button_ != nullptr && !button_->Interactable()) return;
    targetScale = pressedScale;
    animating = true;
}

void UiScaleOnPress::OnPointerUp() {
    targetScale = defaultScale;
    animating = true;
}

void UiScaleOnPress::Update(float smoothDeltaTime) {
    if (!animating) return;
    // The engine's move-towards: a step of at most maxStep along the line to the target.
    const float maxStep = lerpSpeed * smoothDeltaTime;
    const glm::vec3 toTarget = targetScale - localScale_;
    const float distance = glm::length(toTarget);
    // The zero test matters when maxStep is negative: a distance of 0 would fail the first test
    // and become a divisor.
    glm::vec3 moved =
        distance <= maxStep || distance == 0.0f ? targetScale : localScale_ + toTarget / distance * maxStep;
    const glm::vec3 left = targetScale - moved;
    if (glm::dot(left, left) < kSnapDistanceSquared) {
        moved = targetScale;
        animating = false;
    }
    localScale_ = moved;
}

}  // namespace Plugins::Vantor
