#pragma once
// A bone pickup asked for where a unit went (the battlefield's bone spawner places it); the
// amount is what collecting it pays, already times the bones currency's rate.

#include <glm/vec3.hpp>

#include "foundation/globals/GlobalEvents.h"
#include "foundation/numeric/BigDouble.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Events {

struct BoneSpawnRequestedEventArgs {
    glm::vec3 spawnPoint{0.0f};
    Skerrow::Numeric::BigDouble amount = Skerrow::Numeric::BigDouble::Zero;
};

class BoneSpawnRequestedEvent final : public Skerrow::Globals::NextFrameEvent<BoneSpawnRequestedEventArgs> {
public:
    using Args = BoneSpawnRequestedEventArgs;
    BoneSpawnRequestedEvent() : NextFrameEvent("BoneSpawnRequestedEvent") {}
};

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Events
