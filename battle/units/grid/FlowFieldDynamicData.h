#pragma once
// One cell of a flow field: what the grid's breadth-first wave left there. Units that follow a
// special field (patrol points, escape exits) point at the grid's array of 3600 of these.

#include <cstdint>

#include <glm/glm.hpp>

#include "platform/ecs/EntityID.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Systems {

struct FlowFieldDynamicData {
    std::int32_t setupFrame = 0;   // frame stamp of the cell's last seeding
    std::int32_t updateFrame = 0;  // frame stamp of the wave's last visit
    std::int32_t potential = 0;    // steps from the nearest source cell plus one (1 in a source cell)
    glm::vec2 vector{0.0f};        // (x, z) towards the cell the wave came from; zero in a source cell
    hm::ecs::EntityID originEntityId{};  // the unit whose seed the wave came from
    glm::vec2 originEntityPosition{0.0f};  // (x, z) of that unit at the grid step
};

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Systems
