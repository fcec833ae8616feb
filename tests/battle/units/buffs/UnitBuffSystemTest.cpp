/*
 * Checks the life of a buff on a unit: how it is added, refreshed, stacked, resisted, timed out
 * and removed, and what it does to health, damage and speed meanwhile. A test queues requests,
 * steps twice so that they are applied, then compares the unit's buff list, its modifiers and the
 * events of the current batch. Game time read right after those two steps is the moment the buff
 * was applied, and expirations are measured from it. The rows are kept small, mostly one effect
 * each, so a changed value points to one rule.
 */
#include "battle/units/buffs/UnitBuffSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "battle/units/components/UnitMarkers.h"
#include "boosts/FloatBoost.h"
#include "boosts/markers/BoostMarkers.h"
#include "meta/models/units/UnitBuffModel.h"
#include "meta/models/units/UnitsModel.h"
#include "platform/core/Log.h"
#include "tests/battle/units/buffs/BuffTestKit.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Testing {
namespace {

using Components::UnitBuff;
using Components::UnitBuffs;
using Markers::UnitWithBuffsMarker;
using Units::AttackType;
using Units::UnitBuffDef;

// Percent fields hold whole percents, so 10 is 10 % and -100 takes everything away.
std::vector<UnitBuffDef> Rows() {
    std::vector<UnitBuffDef> rows;
    UnitBuffDef heal = BuffRow("Test_HealOnAdd");
    heal.baseHealPercentOnBuffAdded = 10;
    rows.push_back(heal);
    UnitBuffDef stack3 = BuffRow("Test_Stack3");
    stack3.enableStacking = true;
    stack3.maxStacking = 3;
    // Gives the stack a sum to read: three instances must show as 30.
    stack3.baseUnitDamagePercent = 10;
    rows.push_back(stack3);
    UnitBuffDef stack0 = BuffRow("Test_Stack0");
    // Its maximum is left at 0, which stands for no limit.
    stack0.enableStacking = true;
    rows.push_back(stack0);
    UnitBuffDef health = BuffRow("Test_Health");
    health.baseUnitHealthPercent = 50;
    rows.push_back(health);
    UnitBuffDef wither = BuffRow("Test_Wither");
    // A factor of 1 - 100 % = 0, the one case that dividing on removal cannot undo.
    wither.baseUnitHealthPercent = -100;
    rows.push_back(wither);
    UnitBuffDef poison = BuffRow("Test_Poison");
    poison.attackType = AttackType::Poison;
    poison.baseDamagePerSecond = 10;
    // In milliseconds: 10 per second over 500 ms makes 5 per tick.
    poison.baseDamageFrequency = 500;
    rows.push_back(poison);
    // Has damage but leaves the frequency at 0, so no period can be formed and it must never tick.
    UnitBuffDef inert = BuffRow("Test_NoTicks");
    inert.baseDamagePerSecond = 10;
    rows.push_back(inert);
    UnitBuffDef fire = BuffRow("Test_Fire");
    // The attack type is all that sets this row apart; it makes the duration subject to the unit's
    // fire resist.
    fire.attackType = AttackType::Fire;
    rows.push_back(fire);
    for (const auto& [key, percent] :
         std::vector<std::pair<std::string, float>>{{"Test_Fast20", 20}, {"Test_Fast30", 30}, {"Test_Slow10", -10}}) {
        UnitBuffDef speed = BuffRow(key);
        speed.baseUnitSpeedPercent = percent;
        rows.push_back(speed);
    }
    rows.push_back(BuffRow("Test_Resisted"));
    UnitBuffDef alternative = BuffRow("Test_Alternative");
    alternative.baseHealPercentOnBuffAdded = 5;
    rows.push_back(alternative);
    UnitBuffDef forever = BuffRow("Test_Forever");
    forever.isInfinity = true;
    rows.push_back(forever);
    return rows;
}

std::vector<Units::UnitDef> UnitRows() {
    Units::UnitDef buffed = CombatRow("Test_Buffed", "zombie");
    buffed.baseHealth = 100;
    Units::UnitDef resisting = CombatRow("Test_Resisting", "human");
    resisting.resistBuff = "Test_Resisted";
    resisting.alternativeBuff = "Test_Alternative";
    // Resists the same key but names no alternative, so the request has to vanish.
    Units::UnitDef immune = CombatRow("Test_Immune", "human");
    immune.resistBuff = "Test_Resisted";
    std::vector<Units::UnitDef> rows = {buffed, resisting, immune};
    // These rows differ only in key. Their fire resist is not in the row; the test registers it
    // for each row's index.
    for (const char* key : {"Test_Fire30", "Test_Fire150", "Test_FireMinus20"}) rows.push_back(CombatRow(key, "human"));
    return rows;
}

class UnitBuffSystemTest : public ::testing::Test {
protected:
    BattleBench bench{{.systems = BuffRulesOnly(), .extraUnitRows = UnitRows(), .extraBuffRows = Rows()}};
    // Needs the bench above it to exist first, since it refers to the bench's own event set.
    UnitEventSet& events = bench.EventSet();

    EntityID Place(const char* key, glm::vec3 at = {0, 0, 0}) { return bench.Place(key, at); }
    UnitComponent& Unit(EntityID id) { return bench.Get<UnitComponent>(id); }
    // The buff ticks' damage requests of the current batch (no attacker) for `id`.
    std::vector<float> TickDamage(EntityID id) {
        // Sees only the batch of the last step, so a test that counts ticks has to call it after
        // each single step.
        std::vector<float> ticks;
        for (const auto& request : events.damageRequested.BatchedChanges())
            if (request.attackerEntityID.IsInvalid() && request.targetEntityID == id) ticks.push_back(request.damage);
        return ticks;
    }
};

TEST_F(UnitBuffSystemTest, ARefreshKeepsTheLaterExpirationAndHealsAgainWithoutASecondAddedEvent) {
    const EntityID unit = Place("Test_Buffed");
    AddBuff(bench, "Test_HealOnAdd", 5, unit);
    bench.Step(2);
    // The second step applied the buff, so this is the time its entry starts from.
    const float addedAt = GameTime(bench);
    ASSERT_EQ(Batch(events.buffAdded).size(), 1u);
    ASSERT_EQ(Batch(events.healRequested).size(), 1u);
    EXPECT_FLOAT_EQ(Batch(events.healRequested)[0].heal, 10.0f) << "10 % of 100";
    EXPECT_FLOAT_EQ(Unit(unit).buffs.at(0).expirationTime, addedAt + 5);

    AddBuff(bench, "Test_HealOnAdd", 1, unit);  // shorter: the expiration stays
    bench.Step(2);
    EXPECT_TRUE(Batch(events.buffAdded).empty());
    EXPECT_EQ(Batch(events.healRequested).size(), 1u) << "a refresh heals again";
    ASSERT_EQ(Unit(unit).buffs.size(), 1u);
    EXPECT_FLOAT_EQ(Unit(unit).buffs[0].expirationTime, addedAt + 5);
    EXPECT_FLOAT_EQ(Unit(unit).buffs[0].lastHealTime, addedAt) << "tick times are kept";

    AddBuff(bench, "Test_HealOnAdd", 10, unit);  // longer: it moves out
    bench.Step(2);
    EXPECT_TRUE(Batch(events.buffAdded).empty());
    // The new end counts from the refresh, not from the old expiration: now + 10.
    EXPECT_FLOAT_EQ(Unit(unit).buffs.at(0).expirationTime, GameTime(bench) + 10);
}

TEST_F(UnitBuffSystemTest, StackingStopsAtTheLimitAfterItsHealAndZeroMeansNoLimit) {
    struct Case {
        const char* key;
        size_t entries;
    };
    // Four requests for each key in one batch. The limit of 3 leaves three entries and refuses the
    // fourth without an added event; the limit of 0 keeps all four.
    for (const Case& c : {Case{"Test_Stack3", 3}, Case{"Test_Stack0", 4}}) {
        SCOPED_TRACE(c.key);
        const EntityID unit = Place("Test_Buffed");
        for (int i = 0; i < 4; ++i) AddBuff(bench, c.key, 5, unit);
        bench.Step(2);
        EXPECT_EQ(Unit(unit).buffs.size(), c.entries);
        EXPECT_EQ(Batch(events.buffAdded).size(), c.entries);
    }
    // The first unit placed, the one with three instances of the limited buff: 3 x 10 % = 30 %.
    const EntityID unit = bench.AllUnits().front();
    EXPECT_FLOAT_EQ(Unit(unit).buffParametersMultiplier.damagePercent, 30.0f) << "each instance counts";
    // One request by key clears all three instances, and with the last one the marker and the
    // damage bonus go too.
    events.removeBuffRequested.NextFrame({.buffKey = "Test_Stack3", .unitEntityID = unit});
    bench.Step(2);
    EXPECT_TRUE(Unit(unit).buffs.empty());
    EXPECT_EQ(Batch(events.buffRemoved).size(), 3u) << "one removed event per instance";
    EXPECT_FALSE(bench.World().Has<UnitWithBuffsMarker>(unit));
    EXPECT_FLOAT_EQ(Unit(unit).buffParametersMultiplier.damagePercent, 0.0f);
}

TEST_F(UnitBuffSystemTest, AHealthBuffScalesHealthAndItsRemovalUndoesIt) {
    const EntityID unit = Place("Test_Buffed");
    // Fetched anew after each Step: a buff's marker moves the unit's components at the next refresh.
    const auto health = [&]() -> HealthComponent& { return bench.Get<HealthComponent>(unit); };
    // Below the maximum, so the test can tell scaling from filling up: 40 of 100 must become 60 of
    // 150, not 150 of 150.
    health().health = 40;
    AddBuff(bench, "Test_Health", 5, unit);
    bench.Step(2);
    EXPECT_FLOAT_EQ(health().health, 60.0f);
    EXPECT_FLOAT_EQ(health().maxHealth, 150.0f);
    // The factor is stored with the entry, so the removal can divide by what was really applied.
    EXPECT_FLOAT_EQ(Unit(unit).buffs.at(0).healthMultiplier.value_or(0), 1.5f);

    // Damage taken under the buff is kept in proportion: 30 / 1.5 = 20 and 150 / 1.5 = 100. The 40
    // from before the buff does not come back.
    health().health = 30;
    events.removeBuffRequested.NextFrame({.buffKey = "Test_Health", .unitEntityID = unit});
    bench.Step(2);
    EXPECT_FLOAT_EQ(health().health, 20.0f);
    EXPECT_FLOAT_EQ(health().maxHealth, 100.0f);

    // -100 % would make a factor of 0 that no removal could divide out: health stays.
    AddBuff(bench, "Test_Wither", 5, unit);
    bench.Step(2);
    // No stored factor means the removal has nothing to undo, so 20 of 100 survives both steps.
    EXPECT_FALSE(Unit(unit).buffs.at(0).healthMultiplier.has_value());
    events.removeBuffRequested.NextFrame({.buffKey = "Test_Wither", .unitEntityID = unit});
    bench.Step(2);
    EXPECT_FLOAT_EQ(health().health, 20.0f);
    EXPECT_FLOAT_EQ(health().maxHealth, 100.0f);
}

TEST_F(UnitBuffSystemTest, DamageOverTimeTicksOncePerPeriodAndNeverCatchesUp) {
    const EntityID poisoned = Place("Test_Buffed", {-3, 0, 0});
    const EntityID inert = Place("Test_Buffed", {3, 0, 0});
    // 100 s is far longer than the test, so the ticks cannot stop because the buff ran out.
    AddBuff(bench, "Test_Poison", 100, poisoned);
    AddBuff(bench, "Test_NoTicks", 100, inert);
    bench.Step(2);
    const float addedAt = GameTime(bench);
    std::vector<float> tickTimes;
    // 130 frames are about 2.17 s: room for ticks near 0.5, 1, 1.5 and 2 s, but not for a fifth
    // near 2.5 s.
    for (int frame = 0; frame < 130; ++frame) {  // a little over two seconds
        bench.Step();
        for (float damage : TickDamage(poisoned)) {
            EXPECT_FLOAT_EQ(damage, 5.0f) << "10 per second x 500 ms";
            tickTimes.push_back(GameTime(bench));
        }
        EXPECT_TRUE(TickDamage(inert).empty()) << "frequency 0 deals nothing";
    }
    ASSERT_EQ(tickTimes.size(), 4u);
    float last = addedAt;
    for (float at : tickTimes) {
        // A tick comes on the first frame in which more than the period has passed since the last
        // one, so a gap is above 0.5 s and at most about one frame longer.
        EXPECT_GT(at - last, 0.5f);
        EXPECT_LT(at - last, 0.5f + 1.5f * BattleBench::kFrameTime);
        last = at;
    }
    EXPECT_FLOAT_EQ(bench.Get<HealthComponent>(poisoned).health, 100.0f - 4 * 5.0f)
        << "the ticks reach the damage rule";

    // A long frame: one tick, and the next period counts from it.
    bench.GetEngine().GetTime().SetTimeScale(90.0f);  // 1.5 s of game time in one frame
    bench.Step();
    // Put back at once, so only that one frame is long.
    bench.GetEngine().GetTime().SetTimeScale(1.0f);
    // The 1.5 s hold three periods, yet one tick of damage is dealt.
    EXPECT_EQ(TickDamage(poisoned).size(), 1u);
    // The last tick is set to now and not moved on by 0.5 s, so the periods that were skipped
    // cannot be made up in later frames.
    EXPECT_FLOAT_EQ(Unit(poisoned).buffs.at(0).lastDamageTime, GameTime(bench));
}

TEST_F(UnitBuffSystemTest, FireDurationShrinksByTheUnitsFireBuffDurationResist) {
    struct Case {
        const char* unit;
        float resist;
        float duration;
    };
    // From a request of 10 s: 30 % leaves 7. 150 % would leave -5 and stops at 0. -20 % would give
    // 12 but must not lengthen the buff, so it stays 10.
    const Case cases[] = {{"Test_Fire30", 30, 7}, {"Test_Fire150", 150, 0}, {"Test_FireMinus20", -20, 10}};
    std::vector<EntityID> units;
    for (const Case& c : cases) {
        // A copy for the lambda, which is called after this loop has ended.
        const float resist = c.resist;
        // Registered before the unit is placed, and per row index, so each resist value needs a
        // row of its own.
        Boosts::FloatBoost::Register<Units::Components::UnitFireBuffDurationResistBoostMarker>(
            bench.UnitTypes().Get(c.unit).Index(), [resist] { return resist; });
        units.push_back(Place(c.unit, {static_cast<float>(units.size()) * 3.0f, 0, 0}));
    }
    for (EntityID unit : units) {
        // Requested first for each unit, so the fire buff is entry 0 and the speed buff entry 1 in
        // the checks below.
        AddBuff(bench, "Test_Fire", 10, unit);
        AddBuff(bench, "Test_Fast20", 10, unit);  // not Fire: the whole time
    }
    bench.Step(2);
    for (size_t i = 0; i < units.size(); ++i) {
        SCOPED_TRACE(cases[i].unit);
        const UnitBuffs& buffs = Unit(units[i]).buffs;
        ASSERT_EQ(buffs.size(), 2u);
        EXPECT_NEAR(buffs[0].expirationTime - GameTime(bench), cases[i].duration, 1e-4f);
        EXPECT_NEAR(buffs[1].expirationTime - GameTime(bench), 10.0f, 1e-4f);
    }
    // The fire buff with a duration of 0 was still added and listed after the second step; this
    // step ends it and leaves the speed buff.
    bench.Step();
    EXPECT_EQ(Unit(units[1]).buffs.size(), 1u) << "a duration of 0 ends in the next frame";
}

TEST_F(UnitBuffSystemTest, AResistedKeyBecomesTheAlternativeOrNothing) {
    const EntityID resisting = Place("Test_Resisting", {-3, 0, 0});
    const EntityID immune = Place("Test_Immune", {3, 0, 0});
    AddBuff(bench, "Test_Resisted", 5, resisting);
    AddBuff(bench, "Test_Resisted", 5, immune);
    bench.Step(2);
    // Two requests but one added event: the swapped buff is announced under its new key, and the
    // immune unit raises nothing.
    ASSERT_EQ(Batch(events.buffAdded).size(), 1u);
    EXPECT_EQ(Batch(events.buffAdded)[0].buffKey, "Test_Alternative");
    EXPECT_EQ(Batch(events.buffAdded)[0].unitEntityID, resisting);
    EXPECT_EQ(Unit(resisting).buffs.at(0).buffKey, "Test_Alternative");
    ASSERT_EQ(Batch(events.healRequested).size(), 1u) << "the alternative's heal, none for the immune unit";
    EXPECT_EQ(Batch(events.healRequested)[0].targetEntityID, resisting);
    EXPECT_TRUE(Unit(immune).buffs.empty());
}

TEST_F(UnitBuffSystemTest, BonusesAddUpAndTheStrongestPenaltyWinsUntilItGoes) {
    const EntityID unit = Place("Test_Buffed");
    AddBuff(bench, "Test_Fast20", 5, unit);
    AddBuff(bench, "Test_Fast30", 5, unit);
    bench.Step(2);
    // Bonuses are summed: 20 + 30 = 50.
    EXPECT_FLOAT_EQ(Unit(unit).buffParametersMultiplier.speedPercent, 50.0f);
    AddBuff(bench, "Test_Slow10", 5, unit);
    bench.Step(2);
    // With a penalty present the bonuses do not count at all: the result is -10, not 50 - 10 = 40.
    EXPECT_FLOAT_EQ(Unit(unit).buffParametersMultiplier.speedPercent, -10.0f);
    // The modifier is set when the buff is applied; the unit's parameters take it up one step
    // later.
    bench.Step();
    EXPECT_FLOAT_EQ(Unit(unit).parameters.speed, bench.UnitTypes().Get("Test_Buffed").Speed() * 0.9f)
        << "the parameters take the modifiers";
    events.removeBuffRequested.NextFrame({.buffKey = "Test_Slow10", .unitEntityID = unit});
    bench.Step(2);
    // The bonuses were only overridden, not dropped, so both count again once the penalty is gone.
    EXPECT_FLOAT_EQ(Unit(unit).buffParametersMultiplier.speedPercent, 50.0f);
}

TEST_F(UnitBuffSystemTest, BuffsExpireAfterTheirTimeButAnInfiniteOneStays) {
    const EntityID unit = Place("Test_Buffed");
    AddBuff(bench, "Test_Fast20", 0.5f, unit);
    AddBuff(bench, "Test_Forever", 0.5f, unit);
    bench.Step(2);
    // The requested 0.5 s is ignored for an infinite row. The entry gets an end that no game time
    // can pass.
    EXPECT_EQ(Unit(unit).buffs.at(1).expirationTime, std::numeric_limits<float>::infinity());
    // Stops at the first removal, while its event is still in the current batch; 60 frames, or 1
    // s, are enough for a buff of half a second.
    ASSERT_TRUE(StepUntil(bench, 60, [&] { return !Batch(events.buffRemoved).empty(); }));
    EXPECT_EQ(Batch(events.buffRemoved)[0].buffKey, "Test_Fast20");
    EXPECT_GT(GameTime(bench), 0.5f);
    // Ten more seconds, twenty times what was requested for the infinite buff.
    bench.Step(600);
    ASSERT_EQ(Unit(unit).buffs.size(), 1u);
    EXPECT_EQ(Unit(unit).buffs[0].buffKey, "Test_Forever");
}

TEST_F(UnitBuffSystemTest, AnUnknownKeyIsLoggedAndTheRestOfTheBatchStillApplies) {
    hm::core::ScopedLogCapture log;
    const EntityID unit = Place("Test_Buffed");
    AddBuff(bench, "Test_Fast20", 5, unit);
    // Placed between two good requests, so the last one applies only if the loop goes on after an
    // unknown key.
    AddBuff(bench, "No_Such_Buff", 5, unit);
    AddBuff(bench, "No_Such_Buff", 5, unit);
    AddBuff(bench, "Test_Fast30", 5, unit);
    AddBuff(bench, "Test_Fast30", 5, EntityID{.index = 9999, .unique = 1});  // gone: skipped silently
    ASSERT_NO_THROW(bench.Step(2));
    EXPECT_EQ(Unit(unit).buffs.size(), 2u);
    // The same unknown key is reported each time it is asked for, while the request for the unit
    // that does not exist adds no error.
    EXPECT_EQ(log->Count(hm::core::LogLevel::Error), 2u) << "one error per request";
    ASSERT_FALSE(log->Records().empty());
    EXPECT_NE(log->Records()[0].message.find("No buff row 'No_Such_Buff'"), std::string::npos)
        << log->Records()[0].message;
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Testing
