/*
 * Checks how overlapping scopes share the one time scale of the engine. Each scope sets a scale
 * when it opens, and closing one hands the scale to the latest opened scope that is still open, or
 * back to the value from before the first when none is left. The count of open scopes is static,
 * so it outlives a test unless the fixture resets it. The last test goes through real frames to
 * show that a scale of 0 stops scaled time.
 */
#include "foundation/runtime/TimeScaleScope.h"

#include <gtest/gtest.h>

#include <optional>

#include "tests/foundation/EngineFrames.h"

namespace Velloran {
namespace {

class TimeScale : public testing::EngineFrames {
protected:
    // Runs before the base fixture is torn down, so scopes left behind by a failed test do not
    // leak into the next one.
    ~TimeScale() override { TimeScaleScope::ResetForTests(); }
    float Scale() { return engine->GetTime().TimeScale(); }
};

TEST_F(TimeScale, ScopeRestoresTheScaleItFound) {
    engine->GetTime().SetTimeScale(1.5f);
    {
        TimeScaleScope slow(0.25f);
        EXPECT_EQ(Scale(), 0.25f);
        EXPECT_EQ(slow.PrevTimeScale(), 1.5f);
    }
    EXPECT_EQ(Scale(), 1.5f);
    EXPECT_EQ(TimeScaleScope::OpenCount(), 0);
}

// Closing the outer pause first used to restore 0 last and leave the game frozen for good.
TEST_F(TimeScale, TwoPausesClosedInEitherOrderEndAtTheFormerScale) {
    {
        TimeScaleScope outer = TimeScaleScope::Pause();
        TimeScaleScope inner = TimeScaleScope::Pause();
        inner.Dispose();
        EXPECT_EQ(Scale(), 0.0f);
        outer.Dispose();
        EXPECT_EQ(Scale(), 1.0f);
    }
    TimeScaleScope outer = TimeScaleScope::Pause();
    TimeScaleScope inner = TimeScaleScope::Pause();
    outer.Dispose();
    EXPECT_EQ(Scale(), 0.0f) << "the inner pause is still open";
    inner.Dispose();
    EXPECT_EQ(Scale(), 1.0f);
}

// One closing order for three nested scopes; order and scales run in parallel, so scales[i] is
// expected right after closing order[i].
struct CloseOrder {
    const char* name;
    std::vector<int> order;     // indexes of the scopes, in closing order
    std::vector<float> scales;  // the scale after each close
    // GoogleTest finds this by argument lookup and prints the name in failures instead of raw
    // bytes.
    friend void PrintTo(const CloseOrder& c, std::ostream* os) { *os << c.name; }
};

class NestedScopes : public TimeScale, public ::testing::WithParamInterface<CloseOrder> {};

TEST_P(NestedScopes, EveryScopeClosedGivesBackTheScaleFromBeforeTheFirst) {
    // The optionals start empty, so each emplace opens its scope at a chosen moment: 0 is
    // outermost, 2 innermost. Emplacing from Pause() also moves a temporary, whose destruction
    // must not close the pause.
    std::vector<std::optional<TimeScaleScope>> scopes(3);
    scopes[0].emplace(TimeScaleScope::Pause());
    scopes[1].emplace(0.5f);
    scopes[2].emplace(TimeScaleScope::Pause());
    ASSERT_EQ(Scale(), 0.0f);
    std::vector<float> seen;
    // With order 2, 0, 1: closing 2 uncovers the 0.5 of scope 1, closing 0 changes nothing because
    // scope 1 is newer, and closing 1 returns to 1.
    for (int index : GetParam().order) {
        scopes[index]->Dispose();
        seen.push_back(Scale());
    }
    EXPECT_EQ(seen, GetParam().scales);
}

INSTANTIATE_TEST_SUITE_P(Orders, NestedScopes,
                         ::testing::Values(CloseOrder{"Reverse", {2, 1, 0}, {0.5f, 0.0f, 1.0f}},
                                           CloseOrder{"OpeningOrder", {0, 1, 2}, {0.0f, 0.0f, 1.0f}},
                                           CloseOrder{"MiddleFirst", {1, 2, 0}, {0.0f, 0.0f, 1.0f}},
                                           CloseOrder{"OuterLast", {1, 0, 2}, {0.0f, 0.0f, 1.0f}},
                                           CloseOrder{"InnerThenOuter", {2, 0, 1}, {0.5f, 0.5f, 1.0f}}),
                         [](const auto& info) { return info.param.name; });

TEST_F(TimeScale, DisposingAgainOrAfterAMoveChangesNothing) {
    TimeScaleScope pause = TimeScaleScope::Pause();
    pause.Dispose();
    TimeScaleScope slow(0.5f);
    // Another scope is open by now; a second restore here would put 1 over its 0.5.
    pause.Dispose();
    EXPECT_EQ(Scale(), 0.5f) << "a closed scope does not restore again";

    TimeScaleScope moved = std::move(slow);
    EXPECT_TRUE(slow.IsDisposed());
    slow.Dispose();
    EXPECT_EQ(Scale(), 0.5f);
    moved.Dispose();
    EXPECT_EQ(Scale(), 1.0f);
}

TEST_F(TimeScale, RefusedScaleOpensNoScope) {
    EXPECT_THROW(TimeScaleScope(-1.0f), hm::core::ArgumentOutOfRangeException);
    EXPECT_EQ(TimeScaleScope::OpenCount(), 0);
    EXPECT_EQ(Scale(), 1.0f);
}

TEST_F(TimeScale, PausedScaleFreezesScaledTime) {
    Frame();
    const double before = engine->GetTime().TimeSinceStart();
    {
        TimeScaleScope pause = TimeScaleScope::Pause();
        Frames(3);
        // Exact comparison is right here: a delta multiplied by 0 adds nothing, so no rounding can
        // creep in.
        EXPECT_EQ(engine->GetTime().TimeSinceStart(), before);
    }
    Frame();
    EXPECT_GT(engine->GetTime().TimeSinceStart(), before);
}

}  // namespace
}  // namespace Velloran
