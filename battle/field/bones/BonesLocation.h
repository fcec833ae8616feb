#pragma once
// The bones currency of the current location, as the bone systems look it up when they start.

#include <string>

#include "foundation/ecs/LookupExtensions.h"
#include "meta/world/LocationDefComponent.h"
#include "platform/ecs/World.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Bones {

// The location row's bonesKey; throws the lookup's error when the row does not exist.
inline std::string LocationBonesKey(hm::ecs::World& world, const std::string& locationKey) {
    auto locations = Skerrow::LookupExtensions::FilterLookup<Locations::LocationDefComponent>(world);
    return locations.GetDataRef(locationKey).Value().bonesKey;
}

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Bones
