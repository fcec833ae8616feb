#pragma once
// A boolean gate: on a gate entity beside its boolean marker tag, it switches one row's yes-or-no
// parameter by level. The gate's value is `boosts[clamp(level, 0, count - 1)]`: a negative level
// reads the first entry, a level past the end the last. It is read when a BoolBoost calculates;
// the gate caches nothing.

#include <cstdint>

#include "foundation/globals/GlobalVariables.h"
#include "platform/reactive/Atom.h"

namespace BWK::Hollowmere::ECS::Code::Boosts {

struct BoolBoostComponent {
    std::int32_t index = 0;                       // the gated row
    hm::reactive::Atom<std::int32_t> boostIndex;  // the gate's current level
    // The value per level; a variable asset that outlives the world's gates.
    Skerrow::Globals::GlobalVariableListBool* boosts = nullptr;
};

}  // namespace BWK::Hollowmere::ECS::Code::Boosts
