#pragma once
// A bullet in flight; a bullet entity carries this and a TransformComponent only.

#include "platform/ecs/EntityID.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Components {

struct BulletAttackComponent {
    hm::ecs::EntityID attackerID{};  // the shooting unit
    hm::ecs::EntityID targetID{};    // the unit aimed at
    float lifetime = 0.0f;           // seconds of flight left
};

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Components
