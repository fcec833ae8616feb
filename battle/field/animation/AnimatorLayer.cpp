/*
 * Passes a unit's animation requests on to the animator component its template refers to, and does
 * nothing when that reference is empty.
 */
#include "battle/field/animation/AnimatorLayer.h"

#include <string>

#include "platform/engine/scene/ComponentReader.h"

namespace BWK::Hollowmere::ECS::Code::Simulation {

void AnimatorLayer::Play(std::string_view animationName, float speed, std::optional<float> normalizedTime) {
    hm::engine::Animator* animator = animator_.Get();
    if (!animator) return;
    animator->SetSpeed(speed);
    const std::string name(animationName);
    // A given time restarts even the current state: Play("Walk", 1, 0) jumps back to the start,
    // while a repeated Play("Walk", 2) only changes the speed, so callers may repeat it each frame
    // without freezing the animation.
    if (normalizedTime) {
        animator->Play(name, *normalizedTime);
    } else if (animator->CurrentStateName() != name) {
        animator->Play(name);
    }
}

void AnimatorLayer::Load(hm::engine::ComponentReader& reader) { reader.ComponentRef("animator", animator_); }

void MeshAnimatorLayer::Play(std::string_view animationName, float speed, std::optional<float> normalizedTime) {
    if (Velloran::MeshAnimation::MeshAnimator* animator = meshAnimator_.Get())
        animator->Play(animationName, speed, normalizedTime);
}

void MeshAnimatorLayer::Load(hm::engine::ComponentReader& reader) {
    reader.ComponentRef("meshAnimator", meshAnimator_);
}

}  // namespace BWK::Hollowmere::ECS::Code::Simulation
