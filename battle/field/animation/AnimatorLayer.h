#pragma once
// The unit animation adaptors of the battlefield (IAnimator over the engine's two animators).
//
// AnimatorLayer, over the engine's Animator: sets the animator's speed, then plays the state of
// that name from the normalized time when one is given; without one, a state already playing
// keeps its place (only the speed changes) and any other starts from its beginning.
// MeshAnimatorLayer, over the baked MeshAnimator: hands the three arguments to its Play (an
// unknown clip name plays nothing).
// Asset fields: AnimatorLayer "animator", MeshAnimatorLayer "meshAnimator" (object paths from the
// template's root; the component is looked up on that object or below it).

#include "battle/units/components/IAnimator.h"
#include "foundation/meshanimation/MeshAnimator.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/scene/Ref.h"

namespace BWK::Hollowmere::ECS::Code::Simulation {

class AnimatorLayer final : public IAnimator {
public:
    void Play(std::string_view animationName, float speed, std::optional<float> normalizedTime = std::nullopt) override;
    hm::engine::Animator* Animator() const { return animator_.Get(); }
    void SetAnimator(hm::engine::Animator* animator) { animator_ = animator; }
    void Load(hm::engine::ComponentReader& reader) override;

private:
    hm::engine::Ref<hm::engine::Animator> animator_;
};

class MeshAnimatorLayer final : public IAnimator {
public:
    void Play(std::string_view animationName, float speed, std::optional<float> normalizedTime = std::nullopt) override;
    Velloran::MeshAnimation::MeshAnimator* MeshAnimator() const { return meshAnimator_.Get(); }
    void Load(hm::engine::ComponentReader& reader) override;

private:
    hm::engine::Ref<Velloran::MeshAnimation::MeshAnimator> meshAnimator_;
};

}  // namespace BWK::Hollowmere::ECS::Code::Simulation
