// The percent roll: both ends of the uniform draw, the single-precision product, and the
// running-sum form.
#include <gtest/gtest.h>

#include <vector>

#include "meta/world/PercentUtils.h"
#include "platform/core/Random.h"

namespace BWK::Hollowmere::ECS::Code {
namespace {

// Pins the percent roll by swapping the random source: RollAt scripts one exact draw, while a
// seeded generator checks the overall rate. ScopedRng puts the source in place for its own scope,
// so it must be alive when Roll runs.
bool RollAt(float r, float percent) {
    hm::core::ScriptedRandom random({r});
    hm::core::ScopedRng scope(random);
    return PercentUtils::Roll(percent);
}

TEST(PercentUtils, RollComparesTheDrawTimesAHundredWithThePercent) {
    struct Case {
        float percent;
        float r;
        bool expected;
    };
    // Success means r * 100 < percent, strictly: at 50 percent, r = 0.49 gives 49 and succeeds,
    // while r = 0.5 gives 50 and fails.
    const Case cases[] = {
        {0, 0, false},     {0, 1, false},       {-5, 0, false},  // 0 or less never succeeds
        {100.5f, 1, true}, {100.5f, 0, true},                    // above 100 always does
        {100, 1, false},   {100, 0.999f, true},                  // 100 is not below 100
        {50, 0.49f, true}, {50, 0.5f, false},   {50, 0.51f, false},
    };
    for (const Case& c : cases) EXPECT_EQ(RollAt(c.r, c.percent), c.expected) << c.percent << " at r = " << c.r;
}

TEST(PercentUtils, HalfOfTheDrawsSucceedAtFiftyPercent) {
    hm::core::MersenneRandom random(29);
    hm::core::ScopedRng scope(random);
    int hits = 0;
    for (int i = 0; i < 10000; ++i) hits += PercentUtils::Roll(50);
    // The fixed seed makes the count repeatable. The standard deviation is 50, so the margin is
    // four of them.
    EXPECT_NEAR(hits, 5000, 200);
}

TEST(PercentUtils, TheListFormTurnsTheListIntoRunningSumsAndPicksTheFirstAboveTheDraw) {
    // The first draw is 45 against sums 20, 50 and 100, so index 1 wins. The second is 100, which
    // no sum exceeds, so the result falls back to 0.
    hm::core::ScriptedRandom random({0.45f, 1.0f});
    hm::core::ScopedRng scope(random);
    std::vector<float> percents{20, 30, 50};
    EXPECT_EQ(PercentUtils::Roll(percents), 1);
    EXPECT_EQ(percents, (std::vector<float>{20, 50, 100})) << "the caller's list is changed";
    std::vector<float> again{20, 30, 50};
    EXPECT_EQ(PercentUtils::Roll(again), 0) << "at r = 1 no sum is above 100";
    std::vector<float> none;
    EXPECT_EQ(PercentUtils::Roll(none), 0);
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code
