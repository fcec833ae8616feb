/*
 * Tells a unit's side by its category marker alone; the two tests are independent, so a unit with
 * neither marker answers false to both.
 */
#include "battle/units/components/UnitEntityExtensions.h"

#include "battle/units/components/UnitMarkers.h"
#include "platform/ecs/World.h"

namespace BWK::Hollowmere::ECS::Code::Simulation {

bool UnitEntityExtensions::IsZombieCategory(const hm::ecs::Entity& entity) {
    return entity.Has<Markers::ZombieCategoryMarker>();
}

bool UnitEntityExtensions::IsHumanCategory(const hm::ecs::Entity& entity) {
    return entity.Has<Markers::HumanCategoryMarker>();
}

}  // namespace BWK::Hollowmere::ECS::Code::Simulation
