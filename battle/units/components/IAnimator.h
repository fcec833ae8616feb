#pragma once
// How battle code plays a unit's animations: a scene component on the unit's object that plays
// an animation by name. The battlefield's adaptors implement it over the engine's animator
// (AnimatorLayer) and over the baked mesh animator (MeshAnimatorLayer); spawning takes the mesh
// one first (battle/field/animation).
//
// `Play(name, speed, normalizedTime)`: `speed` is a factor on the animation's own speed (1 = its
// own); with `normalizedTime` (0 = start of the cycle, 1 = its end) the animation starts at that
// point, also when it is already playing; without it, an animation that is already playing only
// changes speed. A name the animator does not know is the animator's business.

#include <optional>
#include <string_view>

#include "platform/engine/scene/Component.h"

namespace BWK::Hollowmere::ECS::Code::Simulation {

class IAnimator : public hm::engine::Component {
public:
    virtual void Play(std::string_view animationName, float speed, std::optional<float> normalizedTime = std::nullopt) = 0;
};

}  // namespace BWK::Hollowmere::ECS::Code::Simulation
