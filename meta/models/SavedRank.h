#pragma once
// Ranks and counters read from the saved game are outside input: a model that holds one in its
// row keeps it within [0, maxRank] when it first reads it, so a damaged or hand-edited save
// (a negative rank, one past the table) cannot make a price or level lookup throw at every start.
//
//   rank_ = ClampSavedRank(*def_.rank, maxRank);   // in the model's constructor
//
// A value outside the range is logged as a warning naming the storage key and replaced by the
// nearest bound, which the next save writes back. Needs the saved game loaded (as every saved
// variable does).

#include <cstdint>

#include "foundation/globals/SavedVariables.h"

namespace BWK::Hollowmere::ECS::Code::Models {

// The kept value. A negative `maxRank` counts as 0.
std::int32_t ClampSavedRank(Skerrow::SavedVariableInt& rank, std::int32_t maxRank);

}  // namespace BWK::Hollowmere::ECS::Code::Models
