#pragma once
// What a bone pile carries besides BoneComponent: the collector walking to it, and the tag that
// has the removal system take it off the field.

#include "platform/ecs/Entity.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Components {

struct BoneReservedComponent {
    hm::ecs::EntityID boneCollectorEntity{};
};

struct BoneDestroyedMarker {};

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Components
