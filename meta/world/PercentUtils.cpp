/*
 * Turns uniform random draws into percent chances, either for a single yes-or-no roll or for a
 * weighted pick from a list.
 */
#include "meta/world/PercentUtils.h"

#include "platform/core/Random.h"

namespace BWK::Hollowmere::ECS::Code {

namespace {

constexpr float kHundred = 100.0f;

}  // namespace

bool PercentUtils::Roll(float percent) { return hm::core::Rng().Value() * kHundred < percent; }

int PercentUtils::Roll(std::vector<float>& percents) {
    const float roll = hm::core::Rng().Value() * kHundred;
    // {20, 30, 50} becomes {20, 50, 100}, so a roll of 35 picks index 1. Refill the list before
    // rolling again.
    for (size_t i = 1; i < percents.size(); ++i) percents[i] = percents[i] + percents[i - 1];
    for (size_t i = 0; i < percents.size(); ++i)
        if (percents[i] > roll) return static_cast<int>(i);
    return 0;
}

}  // namespace BWK::Hollowmere::ECS::Code
