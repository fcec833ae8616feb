// The level's flags, clocks, counters and reveals on the battle bench: the completion rule and
// pending spawns, the time limit and extra time, the clocks' one-second steps, the counters, and
// the reveal collectors.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "battle/field/bones/BoneComponent.h"
#include "battle/field/level/CalcUnitsCountSystem.h"
#include "battle/field/level/LevelCompletionSystem.h"
#include "battle/field/level/LevelRevealSystems.h"
#include "battle/field/level/LevelTimeSystems.h"
#include "battle/units/components/UnitHealthComponents.h"
#include "battle/units/components/UnitMarkers.h"
#include "foundation/globals/SavedVariables.h"
#include "meta/models/units/UnitsModel.h"
#include "platform/engine/Engine.h"
#include "tests/battle/support/LevelKit.h"

namespace BWK::Hollowmere::ECS::Code::Level::Testing {
namespace {

using Simulation::Testing::BattleBench;
using hm::ecs::EntityID;

// The level's state lives in globals that outlast a bench, so they are reset before and after each
// test. A test calls Make, places units, sets levelRunning and then steps the bench or updates a
// clock by hand.
class LevelLifecycle : public ::testing::Test {
protected:
    void SetUp() override { ResetGlobals(); }
    void TearDown() override {
        // The bench goes first, so that no system is still alive when the globals it works on are
        // reset.
        bench.reset();
        ResetGlobals();
    }

    BattleBench& Make(std::vector<Units::UnitDef> extraRows = {}) {
        Globals();
        bench = std::make_unique<BattleBench>(
            BattleBench::Options{.systems = UnitAndLevelSystems(), .extraUnitRows = std::move(extraRows)});
        // Three seconds is the limit the time tests count down from. It is set on the finished
        // bench, and a test may replace it before its first step.
        SetTimeLimits(*bench, {3});
        return *bench;
    }
    LevelGlobals& G() { return Globals(); }

    std::unique_ptr<BattleBench> bench;
};

TEST_F(LevelLifecycle, PendingSpawnRequestKeepsTheLevelOpenUntilDelivered) {
    BattleBench& b = Make();
    const EntityID human = b.Place("Civilian", {5, 0, 5});
    G().levelRunning.SetValue(true);
    b.Step(1);
    // The count has to be 1 first, so that the zero further down is a real drop and not a counter
    // that never ran.
    ASSERT_EQ(G().levelCurrentHumansCount.Value(), 1);

    // The last human goes as a human is requested: queued for a frame, then delivered, and the
    // level goes on.
    b.Remove(human);
    // Removal and request fall before the same step, so the rule meets a count of zero with a
    // spawn still pending.
    b.Request({.unitType = "Civilian", .spawnPoint = {3, 0, 3}});
    b.Step(1);
    EXPECT_EQ(G().levelCurrentHumansCount.Value(), 0);
    EXPECT_FALSE(G().levelCompleted.Value()) << "a queued request";
    b.Step(1);
    ASSERT_EQ(G().levelCurrentHumansCount.Value(), 1);
    EXPECT_FALSE(G().levelCompleted.Value());

    // A zombie's request as the last human goes: queued, then batched, the level stays open.
    b.Remove(b.AllUnits().front());
    b.Request({.unitType = "Zombie", .spawnPoint = {3, 0, 3}});
    b.Step(1);
    EXPECT_EQ(G().levelCurrentHumansCount.Value(), 0);
    EXPECT_FALSE(G().levelCompleted.Value()) << "a queued request";
    b.Step(1);
    EXPECT_FALSE(G().levelCompleted.Value()) << "a batched request";
    // By the third step the request is spent and no human stands, so the level completes. The
    // human's request took two steps to restore the count, but a zombie adds nothing to it.
    b.Step(1);
    EXPECT_TRUE(G().levelCompleted.Value());
    EXPECT_FALSE(G().levelFailedTimeOver.Value());
    EXPECT_EQ(G().levelCompletedEvent.BatchedChanges().size(), 1u);
    b.Step(1);
    EXPECT_FALSE(G().levelCompletedEvent.IsPublished()) << "raised once";
}

// Running out of time sets both the failed and the completed flag, but the completion event
// belongs to a win and stays silent.
TEST_F(LevelLifecycle, TimeOutFailsThenCompletesWithoutTheEvent) {
    BattleBench& b = Make();
    b.Place("Civilian", {5, 0, 5});
    EXPECT_EQ(G().totalSecondsToLevelFail.Value(), 3);
    EXPECT_EQ(G().currentSecondsToLevelFail.Value(), 3);
    G().levelRunning.SetValue(true);
    // Whole seconds fall on steps 61 and 121, so two have passed and 3 - 2 = 1 remains.
    b.Step(121);  // 1/60 s frames reach a whole second at the 61st
    EXPECT_EQ(G().currentSecondsToLevelFail.Value(), 1);
    EXPECT_FALSE(G().levelFailedTimeOver.Value());
    // These bring the total to 181 steps, where the third second falls and the countdown reaches
    // zero.
    b.Step(60);
    EXPECT_EQ(G().currentSecondsToLevelFail.Value(), 0);
    EXPECT_TRUE(G().levelFailedTimeOver.Value());
    EXPECT_TRUE(G().levelCompleted.Value());
    b.Step(3);
    EXPECT_FALSE(G().levelCompletedEvent.IsPublished());
    EXPECT_EQ(G().levelTimeSeconds.Value(), 3);

    // Extra time: both counts grow, both flags clear, one try; the clocks resume.
    b.System<LevelTimeOverFailSystem>().ExtraPlay(30);
    // The total grows from 3 to 33, the remaining time from 0 to 30.
    EXPECT_EQ(G().totalSecondsToLevelFail.Value(), 33);
    EXPECT_EQ(G().currentSecondsToLevelFail.Value(), 30);
    EXPECT_FALSE(G().levelCompleted.Value());
    EXPECT_FALSE(G().levelFailedTimeOver.Value());
    EXPECT_EQ(G().levelExtraTriesCount.Value(), 1);
    // The event is scheduled inside the call and goes out with the next step.
    EXPECT_TRUE(G().addedExtraPlayEvent.IsScheduled());
    b.Step(1);
    ASSERT_EQ(G().addedExtraPlayEvent.BatchedChanges().size(), 1u);
    EXPECT_EQ(G().addedExtraPlayEvent.BatchedChanges()[0].time, 30);
    // One second passes: the countdown goes from 30 to 29, and the level time goes on from 3 to 4
    // instead of starting over.
    b.Step(61);
    EXPECT_EQ(G().currentSecondsToLevelFail.Value(), 29);
    EXPECT_EQ(G().levelTimeSeconds.Value(), 4);

    b.System<LevelTimeOverFailSystem>().ExtraPlay(-5);  // a caller's mistake changes nothing
    EXPECT_EQ(G().totalSecondsToLevelFail.Value(), 33);
    EXPECT_EQ(G().levelExtraTriesCount.Value(), 1);
}

// No unit is placed, so the human count is zero when the time runs out and the failed flag must
// stay down.
TEST_F(LevelLifecycle, NoHumanLeftAtTimeOutIsAWinAndTheCountdownStopsAtZero) {
    BattleBench& b = Make();
    b.Step(1);  // started; no level running yet
    G().levelRunning.SetValue(true);
    auto& countdown = b.System<LevelTimeOverFailSystem>();
    // Five one-second updates against a limit of 3 would end at -2 without the stop at zero.
    for (int i = 0; i < 5; ++i) countdown.OnUpdate(1.0f);
    EXPECT_EQ(G().currentSecondsToLevelFail.Value(), 0) << "never negative";
    EXPECT_FALSE(G().levelFailedTimeOver.Value());
}

// Both clocks get the same frame times and keep what is left over. After 2.5 the first second is
// counted and 1.5 waits, the next frame counts another and leaves 0.5, and the final 0.5 completes
// the third.
TEST_F(LevelLifecycle, ClocksCountOneSecondPerFrameAndNeverRunBackwards) {
    BattleBench& b = Make();
    b.Place("Civilian", {5, 0, 5});
    G().levelRunning.SetValue(true);
    auto& clock = b.System<LevelTimeSystem>();
    auto& countdown = b.System<LevelTimeOverFailSystem>();
    const struct {
        float dt;
        int time, remaining;
    } frames[] = {
        {2.5f, 1, 2},  // a long frame counts one second ...
        {0.0f, 2, 1},  // ... and catches up one per frame
        {0.0f, 2, 1},  // the half second waits
        {-4.0f, 2, 1}, {std::numeric_limits<float>::quiet_NaN(), 2, 1},
        {std::numeric_limits<float>::infinity(), 2, 1},
        {0.5f, 3, 0},
    };
    // The negative, NaN and infinite frames must leave the waiting half second untouched, or the
    // last row would not land on exactly 3 and 0.
    for (const auto& f : frames) {
        clock.OnUpdate(f.dt);
        countdown.OnUpdate(f.dt);
        EXPECT_EQ(G().levelTimeSeconds.Value(), f.time) << f.dt;
        EXPECT_EQ(G().currentSecondsToLevelFail.Value(), f.remaining) << f.dt;
    }
}

TEST_F(LevelLifecycle, TimeScaleZeroFreezesBothClocks) {
    BattleBench& b = Make();
    b.Place("Civilian", {5, 0, 5});
    G().levelRunning.SetValue(true);
    b.GetEngine().GetTime().SetTimeScale(0.0f);
    // Five seconds' worth of frames is well past the limit of 3, so a clock that ignored the time
    // scale would fail the level here.
    b.Step(5 * 60);
    EXPECT_EQ(G().levelTimeSeconds.Value(), 0);
    EXPECT_EQ(G().currentSecondsToLevelFail.Value(), 3);
    b.GetEngine().GetTime().SetTimeScale(1.0f);
    // One second is counted after the usual 61 steps, so the frozen frames did not advance either
    // clock.
    b.Step(61);
    EXPECT_EQ(G().levelTimeSeconds.Value(), 1);
    EXPECT_EQ(G().currentSecondsToLevelFail.Value(), 2);
}

// There are two ways to have no time-out: no limit for the level, or a limit of 3 with
// ignoreTimeFail set.
TEST_F(LevelLifecycle, LimitZeroOrIgnoredNeverTimesOut) {
    for (const bool ignore : {false, true}) {
        BattleBench& b = Make();
        if (!ignore) SetTimeLimits(b, {});  // no entry for the level: no limit
        b.Place("Civilian", {5, 0, 5});
        G().ignoreTimeFail.SetValue(ignore);
        G().levelRunning.SetValue(true);
        // Step 301 brings the fifth whole second, two beyond the default limit.
        b.Step(301);
        EXPECT_FALSE(G().levelFailedTimeOver.Value()) << ignore;
        EXPECT_FALSE(G().levelCompleted.Value()) << ignore;
        // Without a limit the remaining time is 0 from the start and must not be taken for time
        // run out. With the limit ignored it stays at 3, while the level time runs on in both
        // cases.
        EXPECT_EQ(G().currentSecondsToLevelFail.Value(), ignore ? 3 : 0) << ignore;
        EXPECT_EQ(G().levelTimeSeconds.Value(), 5) << ignore;
        // The second pass needs fresh globals, and as in TearDown the bench goes before they are
        // reset.
        bench.reset();
        ResetGlobals();
    }
}

TEST_F(LevelLifecycle, CountersFollowUnitsKillsAndBones) {
    BattleBench& b = Make();
    const EntityID a = b.Place("Civilian", {5, 0, 5});
    b.Place("Civilian", {-5, 0, 5});
    b.Place("Door", {0, 0, 9});  // a human without blood: not counted
    b.Place("Zombie", {0, 0, -9});
    // A bare entity with the component is enough to be counted as a bone.
    b.World().CreateEntity().Set(Simulation::Components::BoneComponent{});
    b.Step(1);
    EXPECT_EQ(G().levelCurrentHumansCount.Value(), 2);
    EXPECT_EQ(G().levelTotalHumanCount.Value(), 2);
    EXPECT_EQ(G().levelCurrentZombieCount.Value(), 1);
    EXPECT_EQ(G().levelCurrentBonesCount.Value(), 1);
    EXPECT_EQ(G().levelSpawnedZombieCount.Value(), 1);
    const double health = b.Get<Simulation::Components::HealthComponent>(a).health;
    // The blood amount is the summed health of the two counted humans; the door adds nothing.
    EXPECT_NEAR(G().levelCurrentBloodAmount.Value().ToDoubleUnsafe(), 2 * health, 1e-3);

    // The death is put together by hand from zero health, the dead marker and the killed event, so
    // no combat is needed.
    b.Get<Simulation::Components::HealthComponent>(a).health = 0;
    b.World().Add<Simulation::Markers::UnitDeadMarker>(a);
    b.EventSet().killed.NextFrame({.targetEntityID = a});
    // The event is queued for the next frame, and the second step leaves time for the counters to
    // follow.
    b.Step(2);
    EXPECT_EQ(G().levelCurrentHumansCount.Value(), 1);
    EXPECT_EQ(G().levelTotalHumanCount.Value(), 2) << "the highest seen";
    EXPECT_EQ(G().levelKilledHumansCount.Value(), 1);
    // Like the human total, the blood total keeps its highest value after the death.
    EXPECT_NEAR(G().levelTotalBloodAmount.Value().ToDoubleUnsafe(), 2 * health, 1e-3);
}

// Revealed is a saved flag, so an ordinary type is listed once per save. A boss is listed whenever
// its level loads, and its own revealed flag stays false.
TEST_F(LevelLifecycle, UnitTypesRevealOncePerSaveBossesAtEveryLoad) {
    Units::UnitDef boss;
    boss.key = "Warden";
    boss.category = "human";
    boss.behaviour = "human_defender";
    boss.prefab = "units/Civilian";
    boss.baseHealth = 10;
    boss.isBoss = true;
    // Both flags start false, so a true value later on can come from the systems alone.
    boss.revealed = std::make_shared<Skerrow::SavedVariableBool>("Units.Warden.revealed", false);
    boss.canShowInStats = std::make_shared<Skerrow::SavedVariableBool>("Units.Warden.stats", false);
    BattleBench& b = Make({boss});
    auto& bosses = b.System<LevelBossRevealSystem>();
    auto& units = b.System<LevelUnitRevealSystem>();
    b.Request({.unitType = "Civilian", .spawnPoint = {5, 0, 5}});
    b.Request({.unitType = "Warden", .spawnPoint = {-5, 0, 5}});
    b.Step(1);  // the collectors' first update sees the queued requests
    EXPECT_EQ(G().levelRevealedBosses.Value(), std::vector<std::string>{"Warden"});
    EXPECT_EQ(G().levelRevealedUnits.Value(), std::vector<std::string>{"Civilian"});
    EXPECT_TRUE(G().unitWasSpawned.Value());
    EXPECT_TRUE(b.UnitTypes().Get("Civilian").Revealed());
    EXPECT_FALSE(b.UnitTypes().Get("Warden").Revealed()) << "a boss never enters the unit list";
    // The zombie comes after the first collection, so this level does not list it. It stays in the
    // world and is picked up after the reload below.
    b.Request({.unitType = "Zombie", .spawnPoint = {0, 0, 0}});
    b.Step(3);
    EXPECT_EQ(G().levelRevealedUnits.Value(), std::vector<std::string>{"Civilian"}) << "collected once per level";
    EXPECT_TRUE(b.UnitTypes().Get("Warden").CanShowInStats());

    // The level loads again: its systems start anew and see the units standing in the world.
    bosses.OnAwake();
    // Waking the collectors again on the same bench stands in for a reload: the units and the
    // revealed flags remain, while the collecting starts over.
    units.OnAwake();
    // Even a fresh request for a Civilian must not bring the type back, since its flag was set in
    // the first round.
    b.Request({.unitType = "Civilian", .spawnPoint = {6, 0, 5}});
    b.Step(1);
    EXPECT_EQ(G().levelRevealedBosses.Value(), std::vector<std::string>{"Warden"}) << "bosses at every load";
    EXPECT_EQ(G().levelRevealedUnits.Value(), std::vector<std::string>{"Zombie"}) << "Civilian was revealed before";
    units.Dispose();
    EXPECT_FALSE(G().unitWasSpawned.Value()) << "cleared with the level's systems";
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::Level::Testing
