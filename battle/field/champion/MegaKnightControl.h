#pragma once
// The champion's control behaviour on its scene object. Spawning hands it to the champion's
// MegaKnightBehaviourMarker; the controller itself (movement, sword attacks, its animation
// states) comes with the champion's battle rules.

#include "platform/engine/scene/Component.h"

namespace BWK::Hollowmere::ECS::Code::Simulation {

class MegaKnightControl final : public hm::engine::Component {};

}  // namespace BWK::Hollowmere::ECS::Code::Simulation
