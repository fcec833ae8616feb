#pragma once
// The side of a unit entity, for the grid's range queries (which pick the opposite side).

#include "platform/ecs/Entity.h"

namespace BWK::Hollowmere::ECS::Code::Simulation {

struct UnitEntityExtensions {
    // True when the entity carries ZombieCategoryMarker (false for a null or dead entity).
    static bool IsZombieCategory(const hm::ecs::Entity& entity);
    // True when the entity carries HumanCategoryMarker.
    static bool IsHumanCategory(const hm::ecs::Entity& entity);
};

}  // namespace BWK::Hollowmere::ECS::Code::Simulation
