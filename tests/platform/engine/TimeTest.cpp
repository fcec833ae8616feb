/*
 * Checks how frame times turn into scaled time, unscaled time, smoothed time and fixed steps. Most
 * tests build an Engine whose headless backend is given the frame time, run whole frames and read
 * the engine's Time. The parameterised test counts FixedUpdate hooks per frame, and the last two
 * cover rejected settings and the global game clock.
 */
#include "platform/engine/Time.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessBackend.h"

namespace hm::engine {
namespace {

// `frameTime` is in seconds and stands for the length of a frame, so step counts can be worked out
// by hand.
std::unique_ptr<Engine> MakeEngine(double frameTime) {
    return std::make_unique<Engine>(EngineOptions{}, std::make_unique<HeadlessBackend>(frameTime));
}

struct FixedStepCase {
    const char* name;
    double frameTime;
    float timeScale;
    // Its length decides how many leading frames are compared; later frames count only towards
    // `totalSteps`.
    std::vector<int> stepsPerFrame;  // the first frames
    int frames;
    int totalSteps;
};

class FixedSteps : public ::testing::TestWithParam<FixedStepCase> {};

TEST_P(FixedSteps, FollowScaledTimeAtFiftyPerSecond) {
    const FixedStepCase& c = GetParam();
    auto engine = MakeEngine(c.frameTime);
    engine->GetTime().SetTimeScale(c.timeScale);
    int steps = 0;
    float fixedDelta = -1.0f;
    auto hook = engine->Loop().AddHook(FramePhase::FixedUpdate, 0, "count", [&] {
        ++steps;
        // Inside a fixed step DeltaTime gives the fixed step length, not the frame's own length.
        fixedDelta = engine->GetTime().DeltaTime();
        EXPECT_TRUE(engine->GetTime().InFixedTimeStep());
    });
    std::vector<int> perFrame;
    int total = 0;
    for (int i = 0; i < c.frames; ++i) {
        steps = 0;
        engine->RunFrame();
        if (perFrame.size() < c.stepsPerFrame.size()) perFrame.push_back(steps);
        total += steps;
    }
    EXPECT_EQ(perFrame, c.stepsPerFrame);
    EXPECT_EQ(total, c.totalSteps);
    // With time paused the hook never runs and `fixedDelta` keeps its -1 marker, so there is
    // nothing to compare.
    if (total > 0) {
        EXPECT_FLOAT_EQ(fixedDelta, Time::kDefaultFixedDeltaTime);
    }
    EXPECT_FALSE(engine->GetTime().InFixedTimeStep());
}

// Time left over after the whole 0.02 s steps carries into the next frame. In dt20, 0.05 s gives 2
// steps and leaves 0.01 s, so the next frame has 0.06 s and gives 3. In dt60 the first 0.0167 s is
// too short for a step.
INSTANTIATE_TEST_SUITE_P(
    Time, FixedSteps,
    ::testing::Values(FixedStepCase{"dt60", 1.0 / 60.0, 1.0f, {0, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1}, 60, 50},
                      FixedStepCase{"dt20", 1.0 / 20.0, 1.0f, {2, 3, 2, 3, 2, 3}, 20, 50},
                      FixedStepCase{"paused", 1.0 / 60.0, 0.0f, {0, 0, 0}, 60, 0},
                      FixedStepCase{"double_speed", 1.0 / 60.0, 2.0f, {1, 2, 2, 1, 2, 2}, 60, 100},
                      // A 2 s stall counts as the 1/3 s cap: 16 steps, not 100.
                      FixedStepCase{"stall", 2.0, 1.0f, {16, 17, 17}, 3, 50}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Time, FrameClocksFollowTheTimeScale) {
    auto engine = MakeEngine(0.1);
    Time& time = engine->GetTime();
    engine->RunFrame();
    EXPECT_EQ(time.FrameCount(), 1);
    EXPECT_FLOAT_EQ(time.DeltaTime(), 0.1f);
    time.SetTimeScale(0.5f);
    engine->RunFrame();
    EXPECT_FLOAT_EQ(time.DeltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(time.UnscaledDeltaTime(), 0.1f);
    // 0.1 s at full speed plus 0.1 s at half speed gives 0.15 s scaled, against 0.2 s unscaled.
    EXPECT_NEAR(time.TimeSinceStart(), 0.15, 1e-6);
    EXPECT_NEAR(time.UnscaledTime(), 0.2, 1e-6);
    // The game clock everybody reads through core::Clocks is the scaled one.
    EXPECT_NEAR(core::Clocks::GameTime(), 0.15, 1e-6);
    time.SetTimeScale(0.0f);
    // At scale 0 the game clock stands still, but the frame is still counted.
    engine->RunFrame();
    EXPECT_NEAR(core::Clocks::GameTime(), 0.15, 1e-6);
    EXPECT_EQ(time.FrameCount(), 3);
}

TEST(Time, SmoothedFrameTimeMovesTowardsTheFrameTime) {
    auto engine = MakeEngine(0.1);
    engine->RunFrame();
    EXPECT_FLOAT_EQ(engine->GetTime().SmoothDeltaTime(), 0.1f);
    // The cast holds because MakeEngine passes in a HeadlessBackend.
    static_cast<HeadlessBackend&>(engine->Backend()).SetFrameTime(0.2);
    engine->RunFrame();
    const float once = engine->GetTime().SmoothDeltaTime();
    EXPECT_GT(once, 0.1f);
    EXPECT_LT(once, 0.2f);
    for (int i = 0; i < 60; ++i) engine->RunFrame();
    EXPECT_NEAR(engine->GetTime().SmoothDeltaTime(), 0.2f, 1e-4f);
}

TEST(Time, RejectsNegativeAndNonFiniteSettings) {
    Time time;
    EXPECT_THROW(time.SetTimeScale(-1.0f), core::ArgumentOutOfRangeException);
    // NaN needs its own case, since a plain test for "less than zero" is false for it.
    EXPECT_THROW(time.SetTimeScale(std::numeric_limits<float>::quiet_NaN()), core::ArgumentOutOfRangeException);
    EXPECT_THROW(time.SetFixedDeltaTime(0.0f), core::ArgumentOutOfRangeException);
    // A refused value leaves the earlier setting in place.
    EXPECT_FLOAT_EQ(time.TimeScale(), 1.0f);
    EXPECT_FLOAT_EQ(time.FixedDeltaTime(), 0.02f);
}

TEST(Time, GameClockReturnsToThePreviousSourceWithTheEngine) {
    core::ManualClock manual(42.0);
    core::ScopedClocks clocks(manual);
    {
        auto engine = MakeEngine(0.25);
        engine->RunFrame();
        EXPECT_NEAR(core::Clocks::GameTime(), 0.25, 1e-9);
    }
    EXPECT_EQ(core::Clocks::GameTime(), 42.0);
}

}  // namespace
}  // namespace hm::engine
