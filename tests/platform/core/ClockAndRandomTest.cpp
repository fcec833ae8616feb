/*
 * Checks the replaceable sources of time, randomness and unique ids that let rules run repeatably.
 * Clocks and the random generator are reached through global access points, so a test installs its
 * own object, either through a scope or through setters followed by a reset. The id generator is
 * seeded instead.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/core/Clock.h"
#include "platform/core/Guid.h"
#include "platform/core/Random.h"

namespace hm::core {
namespace {

TEST(Clocks, ManualClockDrivesGameRealAndDateWhileInstalled) {
    ManualClock clock(10.0, FromUnixSeconds(1'700'000'000));
    clock.SetLocalOffset(std::chrono::hours(2));
    {
        ScopedClocks scope(clock);
        clock.Advance(1.5);
        EXPECT_DOUBLE_EQ(Clocks::GameTime(), 11.5);
        EXPECT_DOUBLE_EQ(Clocks::RealTime(), 11.5);
        // The date advances together with game time: 1.5 seconds past the start is reported as one
        // whole second. The two-hour offset affects only `LocalNow`, giving 7200.
        EXPECT_EQ(ToUnixSeconds(Clocks::UtcNow()), 1'700'000'001);
        EXPECT_EQ(ToUnixSeconds(Clocks::LocalNow()) - ToUnixSeconds(Clocks::UtcNow()), 7200);
    }
    // Once the scope ends, the global real clock must no longer refer to the local object.
    EXPECT_NE(&Clocks::Real(), static_cast<const ITimeSource*>(&clock));
}

TEST(Clocks, GameTimeFollowsItsOwnSourceOnceSet) {
    ManualClock real(100.0), game(3.0);
    Clocks::SetReal(&real);
    EXPECT_DOUBLE_EQ(Clocks::GameTime(), 100.0) << "without a game clock, game time is real time";
    Clocks::SetGame(&game);
    EXPECT_DOUBLE_EQ(Clocks::GameTime(), 3.0);
    // Both sources are locals installed by address, so they are removed before they go out of
    // scope.
    Clocks::Reset();
}

TEST(Random, SeededGeneratorsRepeatAndStayInRange) {
    MersenneRandom a(42), b(42);
    for (int i = 0; i < 1000; ++i) {
        const float v = a.Value();
        EXPECT_EQ(v, b.Value());
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 1.0f);
        const int r = a.Range(7);
        EXPECT_EQ(r, b.Range(7));
        EXPECT_GE(r, 0);
        EXPECT_LT(r, 7);
    }
    // An empty or negative range yields 0, and a range with equal ends yields that end, so callers
    // with nothing to choose from get a value rather than an error.
    EXPECT_EQ(a.Range(0), 0);
    EXPECT_EQ(a.Range(-3), 0);
    EXPECT_EQ(a.Range(5, 5), 5);
}

TEST(Random, ScriptedValuesReachRulesThroughTheInjectedGenerator) {
    // Floats and integers are scripted in separate lists. The 99 asked of `Range(10)` becomes 9
    // because the upper bound is exclusive.
    ScriptedRandom scripted({0.0f, 1.0f, 0.25f}, {3, 99});
    ScopedRng scope(scripted);
    EXPECT_EQ(Rng().Value(), 0.0f);
    EXPECT_EQ(Rng().Value(), 1.0f);
    EXPECT_EQ(Rng().Value(), 0.25f);
    EXPECT_EQ(Rng().Value(), 0.25f) << "the last value repeats";
    EXPECT_EQ(Rng().Range(10), 3);
    EXPECT_EQ(Rng().Range(10), 9) << "clamped into range";
    // The float list is used up, so 0.25 repeats and is scaled: 2 + 0.25 * (4 - 2) = 2.5.
    EXPECT_FLOAT_EQ(Rng().Range(2.0f, 4.0f), 2.5f);
}

TEST(Guid, VersionFourTextIsLowerCaseAndUnique) {
    SeedGuids(7);
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        const std::string g = NewGuid();
        ASSERT_TRUE(IsGuidText(g)) << g;
        EXPECT_EQ(g[14], '4');
        EXPECT_NE(std::string("89ab").find(g[19]), std::string::npos) << g;
        seen.insert(g);
    }
    EXPECT_EQ(seen.size(), 200u);
    // With all input bits zero, only the fixed marks remain: 4 for the version at index 14 and 8
    // for the variant at index 19.
    EXPECT_EQ(FormatGuidV4(0, 0), "00000000-0000-4000-8000-000000000000");
    EXPECT_FALSE(IsGuidText("00000000-0000-4000-8000-00000000000G"));
}

}  // namespace
}  // namespace hm::core
