#pragma once
// A unit's entry in the spatial grid: what the grid's last step found for it. All zero at spawn;
// the grid writes it (one frame behind its jobs, see QuadrantSystem.h), movement and the state
// systems read it. The grid never writes `specialFlowField`; patrol and escape do.

#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "battle/units/grid/TargetFlowField.h"
#include "platform/ecs/Entity.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Components {

struct QuadrantEntityComponent {
    glm::vec3 selfPosition{0.0f};        // the unit's position at the grid step, y = 0
    glm::vec3 separationVector{0.0f};    // push away from close units of its side
    glm::vec3 cohesionVector{0.0f};      // towards the mean position of its side nearby
    // The special field the unit follows (one of QuadrantSystem::TryGetSpecialFlowFields), or
    // null: then it follows its enemies' field. Shared with the grid, so a rebuild never leaves
    // it dangling (see TargetFlowField.h).
    std::shared_ptr<const Systems::SpecialFlowField> specialFlowField{};
    hm::ecs::Entity closestEntity{};     // the closest enemy; null when none
    glm::vec3 closestEntityPosition{0.0f};
    float closestEntityWalkDistanceSqr = 0.0f;  // squared (walking) distance to it
    glm::vec3 flowVector{0.0f};          // direction of the flow field at the unit, not normalized
    std::int32_t potential = 0;          // the wave's step count at the unit's cell plus one; 0 unreached
};

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Components
