#pragma once
// The percent roll every chance of the game uses, on the injectable random (hm::core::Rng()).

#include <vector>

namespace BWK::Hollowmere::ECS::Code {

struct PercentUtils {
    // True when r * 100 < percent, r uniform in [0, 1] with both ends possible (single
    // precision): 0 or less never succeeds, above 100 always does, 100 fails only at r = 1.
    static bool Roll(float percent);
    // Draws one r, turns `percents` into running sums in place (entry i + 1 += entry i), and
    // returns the first index whose running sum is above r * 100; 0 when none is.
    static int Roll(std::vector<float>& percents);
};

}  // namespace BWK::Hollowmere::ECS::Code
