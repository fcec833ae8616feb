/*
 * Raises attack, kill, damage, shield and spawn events by hand and checks which units then get a
 * buff request, and for how long. The bench runs no state machine, so a unit counts as dead only
 * through what a test or a rule does to it. Most tests place units, queue an event for the next
 * frame, step until the reaction has answered, and read the current batch through the fixture's
 * receiver list. Since the reactions here request the same tag, the duration tells them apart. A
 * batch lasts for one step, so the number of steps before each read is part of the test.
 */
#include "battle/units/buffs/BuffReactionSystems.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/units/components/UnitMarkers.h"
#include "tests/battle/units/buffs/BuffTestKit.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Testing {
namespace {

using Markers::UnitDeadMarker;
using Units::UnitDef;

// The same tag serves each reaction below, so a test must expect the duration of the reaction it
// triggers: 2 for a self buff on attack, 6 on kill, 4 on damage, 1 on splash, 8 on spawn.
constexpr const char* kTag = "Test_Tag";

std::vector<UnitDef> UnitRows() {
    UnitDef shy = CombatRow("Test_Shy", "zombie");
    shy.buffSelfOnAttack = kTag;
    shy.buffSelfOnAttackDuration = 2;
    // Chances in these rows are 0, 100 or more, so no result depends on the random draw.
    shy.buffSelfOnAttackProbability = 0;
    // A copy of the row above, so it keeps the attack tag and its duration of 2; only the key and
    // the chance change, and the kill buff comes on top.
    UnitDef sure = shy;
    sure.key = "Test_Sure";
    sure.buffSelfOnAttackProbability = 150;
    sure.buffSelfOnKill = kTag;
    sure.buffSelfOnKillDuration = 6;
    sure.buffSelfOnKillProbability = 100;
    UnitDef spreader = CombatRow("Test_Spreader", "zombie");
    spreader.buffOnDamage = kTag;
    spreader.baseBuffOnDamageDuration = 4;
    spreader.baseBuffOnDamageProbability = 100;
    spreader.buffOnSplashDamage = kTag;
    spreader.buffOnSplashDamageDuration = 1;
    spreader.buffOnSplashDamageProbability = 100;
    spreader.buffAssociateOnAttack = kTag;
    spreader.baseBuffAssociateRadius = 5;
    spreader.baseBuffAssociateOnAttackCount = 2;
    spreader.baseBuffAssociateDuration = 3;
    UnitDef healer = CombatRow("Test_Aura", "zombie");
    healer.buffAssociate = kTag;
    healer.baseBuffAssociateFrequency = 3;
    healer.baseBuffAssociateRadius = 2;
    healer.baseBuffAssociateDuration = 3;
    UnitDef bomb = CombatRow("Test_Bomb", "human");
    bomb.deathDamageRadius = 3;
    bomb.buffOnDeathDamage = kTag;
    bomb.baseBuffOnDeathDamageDuration = 1.5f;
    bomb.baseBuffOnDeathDamageProbability = 100;
    UnitDef born = CombatRow("Test_Born", "zombie");
    born.initialBuff = kTag;
    born.initialBuffDuration = 8;
    UnitDef small = CombatRow("Test_Small", "human");
    // Fixes the shield cap in the last test: twice 50 is 100.
    small.baseHealth = 50;
    return {shy, sure, spreader, healer, bomb, born, small, CombatRow("Test_Plain", "zombie")};
}

class BuffReactions : public ::testing::Test {
protected:
    BattleBench bench{{.systems = BuffRulesOnly(), .extraUnitRows = UnitRows(), .extraBuffRows = {BuffRow(kTag)}}};
    // Refers into the bench, so it has to be declared after it.
    UnitEventSet& events = bench.EventSet();

    // The receivers of the current batch's requests for the tag, with their durations checked.
    std::vector<EntityID> Receivers(float duration) {
        std::vector<EntityID> ids;
        for (const auto& request : Batch(events.addBuffRequested)) {
            if (request.buffKey != kTag) continue;
            // A wrong duration fails the test, but the unit is still listed, so the caller's
            // comparison also shows who received it.
            EXPECT_FLOAT_EQ(request.duration, duration);
            ids.push_back(request.targetID);
        }
        return ids;
    }
};

TEST_F(BuffReactions, ASelfBuffOnAttackDrawsItsChanceOncePerAttack) {
    const EntityID shy = bench.Place("Test_Shy", {-2, 0, 0});
    const EntityID sure = bench.Place("Test_Sure", {2, 0, 0});
    const EntityID target = bench.Place("Test_Small", {0, 0, 2});
    // Six attacks in one batch, three from each unit. The row at 150 must answer each of its
    // three, so a single request per batch or per attacker would fail.
    for (int i = 0; i < 3; ++i)
        for (EntityID attacker : {shy, sure})
            events.attacked.NextFrame({.attackerEntityID = attacker, .targetEntityID = target});
    bench.Step(2);
    EXPECT_EQ(Receivers(2), (std::vector<EntityID>{sure, sure, sure})) << "0 % never passes, above 100 always";
}

TEST_F(BuffReactions, AKillBuffsTheKillerEvenWhenItLiesDead) {
    const EntityID killer = bench.Place("Test_Sure", {2, 0, 0});
    const EntityID victim = bench.Place("Test_Small", {0, 0, 2});
    // The killer is made dead before the kill is raised, so the reaction meets a killer that
    // already has no health and carries the marker.
    bench.World().Get<HealthComponent>(killer).health = 0;
    bench.World().Add<UnitDeadMarker>(killer);
    events.killed.NextFrame({.targetEntityID = victim, .attackerEntityID = killer});
    bench.Step(2);
    EXPECT_EQ(Receivers(6), (std::vector<EntityID>{killer}));
}

TEST_F(BuffReactions, DamageBuffsTheDamagedUnitAlsoWhenAShieldTookItAll) {
    const EntityID attacker = bench.Place("Test_Spreader", {2, 0, 0});
    const EntityID target = bench.Place("Test_Small", {0, 0, 2});
    bench.World().Add<ShieldComponent>(target, ShieldComponent{100});
    // The shield takes both hits, 100 - 10 - 10 = 80, yet only this one names an attacker whose
    // row holds a buff, so one request is expected, not two.
    events.damageRequested.NextFrame({.attackerEntityID = attacker, .targetEntityID = target, .damage = 10});
    events.damageRequested.NextFrame({.targetEntityID = target, .damage = 10});  // a tick: no attacker
    // One step more than for an attack: the request is applied as damage in the second step, and
    // the buff reaction to that damage follows in the third.
    bench.Step(3);
    EXPECT_EQ(Receivers(4), (std::vector<EntityID>{target}));
    EXPECT_FLOAT_EQ(bench.Get<ShieldComponent>(target).shieldStrength, 80.0f);
}

TEST_F(BuffReactions, OnlyASplashRequestBuffsItsTarget) {
    const EntityID attacker = bench.Place("Test_Spreader", {2, 0, 0});
    const EntityID hit = bench.Place("Test_Small", {0, 0, 2});
    const EntityID missed = bench.Place("Test_Small", {0, 0, -2});
    // Both requests come from the same attacker and differ in target and splash flag, so the flag
    // alone decides who is buffed. After two steps the batch holds the splash buff of duration 1;
    // the damage buff of duration 4 takes a third step.
    events.damageRequested.NextFrame(
        {.attackerEntityID = attacker, .targetEntityID = hit, .damage = 1, .splash = true});
    events.damageRequested.NextFrame({.attackerEntityID = attacker, .targetEntityID = missed, .damage = 1});
    bench.Step(2);
    EXPECT_EQ(Receivers(1), (std::vector<EntityID>{hit}));
}

TEST_F(BuffReactions, AnAttackBuffsAtMostItsCountOfAlliesAround) {
    const EntityID attacker = bench.Place("Test_Spreader", {0, 0, 0});
    // Three allies at distance 1 are well inside the radius of 5, so only the count of 2 can keep
    // one of them out. Which one is left open.
    const std::vector<EntityID> allies = bench.PlaceMany({{.unitType = "Test_Plain", .spawnPoint = {1, 0, 0}},
                                                          {.unitType = "Test_Plain", .spawnPoint = {0, 0, 1}},
                                                          {.unitType = "Test_Plain", .spawnPoint = {-1, 0, 0}}});
    // As near as the allies, so its side, not its distance, must keep it from the buff.
    const EntityID enemy = bench.Place("Test_Small", {0, 0, -1});
    bench.Step(3);  // the grid has them all
    events.attacked.NextFrame({.attackerEntityID = attacker, .targetEntityID = enemy});
    bench.Step(2);
    const std::vector<EntityID> buffed = Receivers(3);
    EXPECT_EQ(buffed.size(), 2u);
    for (EntityID id : buffed) EXPECT_NE(id, enemy);
}

TEST_F(BuffReactions, ADeathBuffsTheEnemiesStrictlyInsideTheRadius) {
    const EntityID bomb = bench.Place("Test_Bomb", {0, 0, 0});
    // At distance 2 inside the radius of 3, while the next unit at 3.5 is beyond it. This unit is
    // also named as the killer, which must not keep it from the buff.
    const EntityID near = bench.Place("Test_Plain", {2, 0, 0});
    bench.Place("Test_Plain", {0, 0, 3.5f});  // outside
    bench.Place("Test_Small", {1, 0, 0});     // an ally of the bomb
    bench.Step(3);
    events.killed.NextFrame({.targetEntityID = bomb, .attackerEntityID = near});
    bench.Step(2);
    EXPECT_EQ(Receivers(1.5f), (std::vector<EntityID>{near}));
}

TEST_F(BuffReactions, ASpawnedUnitGetsItsInitialBuff) {
    const std::vector<EntityID> spawned = bench.PlaceMany(
        {{.unitType = "Test_Born", .spawnPoint = {0, 0, 0}}, {.unitType = "Test_Plain", .spawnPoint = {2, 0, 0}}});
    ASSERT_EQ(spawned.size(), 2u);
    // A single step: the request is in the batch right after it, and another step would replace
    // that batch.
    bench.Step();
    EXPECT_EQ(Receivers(8), (std::vector<EntityID>{spawned[0]})) << "the plain row has none";
}

TEST_F(BuffReactions, AnAuraHandsOutEveryPeriodAlsoWhileItsSourceLiesDead) {
    const EntityID aura = bench.Place("Test_Aura", {0, 0, 0});
    const EntityID ally = bench.Place("Test_Plain", {1, 0, 0});
    bench.Place("Test_Plain", {0, 0, 5});  // out of range
    std::vector<long long> handOuts;
    const long long spawnedAt = bench.Frame() - 1;
    // 570 frames at 60 per second. With a period of 3 s the hand-outs fall near frames 180, 360
    // and 540, and a fourth at 720 would be past the end.
    for (int frame = 0; frame < 9 * 60 + 30; ++frame) {
        bench.Step();
        const std::vector<EntityID> buffed = Receivers(3);
        if (buffed.empty()) continue;
        handOuts.push_back(bench.Frame() - spawnedAt);
        // The first hand-out is checked with a living source, which is then killed, so the second
        // and third show that the aura goes on without it.
        if (handOuts.size() == 1) {
            // Accepts the two receivers in either order.
            EXPECT_TRUE(std::is_permutation(buffed.begin(), buffed.end(), std::vector<EntityID>{aura, ally}.begin()) &&
                        buffed.size() == 2)
                << "itself too while it lives";
            bench.World().Get<HealthComponent>(aura).health = 0;
            bench.World().Add<UnitDeadMarker>(aura);
        } else {
            EXPECT_EQ(buffed, (std::vector<EntityID>{ally})) << "the dead are out of the grid's lists";
        }
    }
    ASSERT_EQ(handOuts.size(), 3u);
    // The times are counted from the spawn, so a delay that grew with each period would soon leave
    // the tolerance of 3 frames.
    for (size_t i = 0; i < handOuts.size(); ++i)
        EXPECT_NEAR(static_cast<double>(handOuts[i]), 180.0 * static_cast<double>(i + 1), 3.0);
}

TEST_F(BuffReactions, ShieldsAddUpToTwiceTheModelsHealthAndReportTheRequest) {
    const EntityID unit = bench.Place("Test_Small", {0, 0, 0});
    // 60 + 60 = 120 is cut to the cap of 100, so the second request adds only 40.
    for (int i = 0; i < 2; ++i) events.addShieldRequested.NextFrame({.targetID = unit, .shieldStrength = 60});
    // No such unit exists: the request must be dropped without an event, which leaves two events
    // for three requests.
    events.addShieldRequested.NextFrame({.targetID = EntityID{.index = 9999, .unique = 1}, .shieldStrength = 60});
    bench.Step(2);
    EXPECT_FLOAT_EQ(bench.Get<ShieldComponent>(unit).shieldStrength, 100.0f) << "2 x 50";
    const auto added = Batch(events.shieldAdded);
    ASSERT_EQ(added.size(), 2u);
    for (const auto& event : added) {
        EXPECT_EQ(event.targetID, unit);
        // Both events carry the 60 that was asked for, also the one of which only 40 fitted under
        // the cap.
        EXPECT_FLOAT_EQ(event.shieldStrength, 60.0f);
    }
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Testing
