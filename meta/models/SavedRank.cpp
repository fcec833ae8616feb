/*
 * Forces a saved rank into its allowed range, correcting the saved variable itself as well as the
 * returned value.
 */
#include "meta/models/SavedRank.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"

namespace BWK::Hollowmere::ECS::Code::Models {

std::int32_t ClampSavedRank(Skerrow::SavedVariableInt& rank, std::int32_t maxRank) {
    // std::clamp needs its low bound not above its high one; a maxRank of -1 becomes 0.
    const std::int32_t upper = std::max(maxRank, 0);
    const std::int32_t saved = rank.Value();
    const std::int32_t kept = std::clamp(saved, 0, upper);
    if (kept != saved) {
        hm::core::Log::Warning("Models", "Saved rank '" + rank.Key() + "' is " + std::to_string(saved) +
                                             ", outside [0, " + std::to_string(upper) + "]; using " +
                                             std::to_string(kept));
        // With maxRank 5, a saved 9 becomes 5 and -2 becomes 0; a value in range is not written.
        rank.SetValue(kept);
    }
    return kept;
}

}  // namespace BWK::Hollowmere::ECS::Code::Models
