#pragma once
// The bone piles and their collectors on the battle bench, in the field's order: the pile limit,
// the spawn, the destroy rule, the collectors' lifetime, collect and label systems. The globals
// are the test's own and must outlive the bench.
//
//   auto systems = BoneSystems({.count = &count, .probability = &p, .capacity = &c, .levelCompleted = &done});

#include <vector>

#include "foundation/globals/GlobalVariables.h"
#include "tests/battle/support/BattleBench.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Testing {

struct BoneGlobals {
    Skerrow::Globals::GlobalVariableInt* count = nullptr;
    Skerrow::Globals::GlobalVariableFloat* probability = nullptr;  // percent
    Skerrow::Globals::GlobalVariableBigDouble* capacity = nullptr;
    Skerrow::Globals::GlobalVariableBool* levelCompleted = nullptr;
};

std::vector<BattleBench::SystemFactory> BoneSystems(BoneGlobals globals);

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Testing
