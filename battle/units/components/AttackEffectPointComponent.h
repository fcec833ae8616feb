#pragma once
// Where a unit's attack effects start: the template's AttackEffectPoint, else the unit itself.

#include "platform/engine/scene/Ref.h"
#include "platform/engine/scene/SceneObject.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Components {

struct AttackEffectPointComponent {
    hm::engine::Ref<hm::engine::SceneObject> point{};  // its transform is the effects' origin
    bool hasAttackPoint = false;  // false: `point` is the unit's own object
};

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Components
