// The parameter computation on the battle bench: the model's boosted values per row, the buff
// modifiers per unit, every frame.
#include <gtest/gtest.h>

#include "battle/units/components/UnitComponent.h"
#include "battle/units/rules/UnitComputeSystem.h"
#include "boosts/FloatBoost.h"
#include "boosts/markers/BoostMarkers.h"
#include "meta/models/units/UnitsModel.h"
#include "platform/reactive/Atom.h"
#include "tests/battle/support/BattleBench.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Testing {
namespace {

using namespace Components;
using Systems::Units::UnitComputeSystem;

class UnitCompute : public ::testing::Test {
protected:
    BattleBench bench;
};

// No step is needed before reading: by the time Place returns, the parameters have been computed.
// The comparisons are exact, so modifiers of zero must leave a value unchanged to the last bit.
TEST_F(UnitCompute, AUnitWithoutBuffsHasItsModelsValues) {
    const EntityID id = bench.Place("Zombie_Frozen", {0, 0, 0});
    const Units::UnitModel& model = bench.UnitTypes().Get("Zombie_Frozen");
    const UnitParameters& p = bench.Get<UnitComponent>(id).parameters;
    EXPECT_EQ(p.damage, model.Damage());
    EXPECT_EQ(p.speed, model.Speed());
    EXPECT_EQ(p.attackSpeed, model.AttackSpeed());
    EXPECT_EQ(p.attackSpeedFirst, model.AttackSpeedFirst());
    EXPECT_EQ(p.attackRange, model.AttackRange());
    EXPECT_EQ(p.visionRange, model.VisionRange());
    // Blood rate has no counterpart in the model here; its neutral value is 1 because it is used
    // as a factor.
    EXPECT_EQ(p.bloodRate, 1.0f);
    EXPECT_EQ(p.takingExtraDamagePercent, 0.0f);
    EXPECT_EQ(p.attackResist.freeze, model.AttackResist().Freeze());
    EXPECT_EQ(p.attackResist.fire, model.AttackResist().Fire());
    // Guards the comparisons above, which would also hold if the model and the unit were both
    // zero.
    EXPECT_GT(p.damage, 0.0f);
}

TEST_F(UnitCompute, BuffModifiersChangeTheUnitFromTheNextFrameAndSpareWhatBuffsNeverTouch) {
    const EntityID id = bench.Place("Zombie", {0, 0, 0});
    const EntityID other = bench.Place("Zombie", {3, 0, 0});
    // A copy, unlike the reference below, because the step overwrites the unit's parameters and
    // the original values are needed to compare with.
    const UnitParameters base = bench.Get<UnitComponent>(id).parameters;
    UnitComponent& unit = bench.Get<UnitComponent>(id);
    // A +20 % haste and a -30 % slow, as the buffs combine them.
    unit.buffParametersMultiplier = UnitParameters::Multiplier::Combine(
        {.damagePercent = 50, .speedPercent = 20, .attackSpeedPercent = 100},
        {.speedPercent = -30, .bloodRatePercent = 100});
    // Additive modifiers do sum, unlike a haste and a slow: 10 - 5 leaves 5 points on each
    // resistance.
    unit.buffParametersAdditive = UnitParameters::Additive::Combine({.allResists = 10}, {.allResists = -5});
    bench.Step(1);

    const UnitParameters& p = bench.Get<UnitComponent>(id).parameters;
    // Only the first modifier sets damage, so its 50 percent survives the combination: 1 + 0.5 =
    // 1.5.
    EXPECT_FLOAT_EQ(p.damage, base.damage * 1.5f);
    // Only the -30 counts, which gives 0.7; adding the two percentages would give -10 and a factor
    // of 0.9.
    EXPECT_FLOAT_EQ(p.speed, base.speed * 0.7f) << "the slow wins over the haste";
    // 100 percent faster halves the value, base / (1 + 1), so it behaves as a time between attacks
    // and not as a rate.
    EXPECT_FLOAT_EQ(p.attackSpeed, base.attackSpeed * 0.5f);
    // The neutral 1 plus 100 percent.
    EXPECT_FLOAT_EQ(p.bloodRate, 2.0f);
    // A flat 5 points, not 5 percent of the base.
    EXPECT_FLOAT_EQ(p.attackResist.melee, base.attackResist.melee + 5.0f);
    EXPECT_EQ(p.attackSpeedFirst, base.attackSpeedFirst);
    EXPECT_EQ(p.attackRange, base.attackRange);
    EXPECT_EQ(p.visionRange, base.visionRange);
    EXPECT_EQ(bench.Get<UnitComponent>(other).parameters.speed, base.speed) << "buffs are per unit";
}

TEST_F(UnitCompute, AModelChangeReachesEveryUnitOfItsRowOnly) {
    const std::int32_t zombieRow = bench.UnitTypes().Get("Zombie").Index();
    // The lambda below takes its own copy of the atom, yet SetValue on this one must reach it:
    // copies of an atom share one value.
    hm::reactive::Atom<std::int32_t> rank("Rank", 0);
    // Registered for the zombie's row index alone. At rank 0 it adds 5 x 0 = 0, so the damages
    // read below are the unboosted baseline.
    Boosts::FloatBoost::Register<Units::Components::UnitDamageAdditiveBoostMarker>(
        zombieRow, [rank] { return 5.0f * static_cast<float>(rank.Value()); });
    const std::vector<EntityID> ids = bench.PlaceMany({{.unitType = "Zombie", .spawnPoint = {0, 0, 0}},
                                                       {.unitType = "Zombie", .spawnPoint = {3, 0, 0}},
                                                       {.unitType = "Civilian", .spawnPoint = {6, 0, 0}}});
    ASSERT_EQ(ids.size(), 3u);
    const float zombieDamage = bench.Get<UnitComponent>(ids[0]).parameters.damage;
    const float civilianDamage = bench.Get<UnitComponent>(ids[2]).parameters.damage;

    // The boost now gives 5 x 2 = 10 to units that are already on the field; nothing is spawned
    // again.
    rank.SetValue(2);
    bench.Step(1);
    EXPECT_EQ(bench.Get<UnitComponent>(ids[0]).parameters.damage, zombieDamage + 10.0f);
    EXPECT_EQ(bench.Get<UnitComponent>(ids[1]).parameters.damage, zombieDamage + 10.0f);
    EXPECT_EQ(bench.Get<UnitComponent>(ids[2]).parameters.damage, civilianDamage);
    // The system's per-row values, indexed by the model's Index(), so zombieRow finds the same
    // boosted damage that both zombies received.
    const auto& rows = bench.System<UnitComputeSystem>().UnitDefArray();
    ASSERT_EQ(rows.size(), bench.UnitTypes().Keys().size()) << "grown from 16 to the table's rows";
    EXPECT_EQ(rows[static_cast<size_t>(zombieRow)].damage, zombieDamage + 10.0f);
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Testing
