// The economy and resurrection reactions on the bench, over the shipped currencies and the
// campaign location; chances that must pass come from the test's own chance rows.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "battle/units/rules/EconomyReactionSystems.h"
#include "boosts/FloatBoost.h"
#include "boosts/markers/BoostMarkers.h"
#include "meta/economy/CurrenciesModel.h"
#include "meta/models/units/UnitsModel.h"
#include "tests/battle/units/rules/CombatTestKit.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Testing {
namespace {

using Skerrow::Numeric::BigDouble;
using Systems::Units::ChanceNecromancerRebornOnDeathSystem;
using Systems::Units::ChanceSpawnZombieOnHumanKillSystem;
using Systems::Units::SpawnOnDeadUnitSystem;
using SpawnType = Events::UnitSpawnRequestedEventArgs::SpawnType;

// Each row sets the few fields that one test turns on. Dry sets nothing beyond its category and is
// the human that must yield no blood, no brains and no bones.
std::vector<Units::UnitDef> Rows() {
    Units::UnitDef necro = CombatRow("Necro", "zombie");
    necro.necromancer = true;
    Units::UnitDef bony = CombatRow("Bony", "human");
    bony.baseBones = BigDouble(5);
    Units::UnitDef brainy = CombatRow("Brainless_Zombie", "zombie");  // 0 brains
    Units::UnitDef nest = CombatRow("Nest", "human");
    nest.spawnUnitOnDead = "Zombie";
    nest.spawnUnitOnDeadCount = 3;
    // At 100 the release is certain, so the nest test can demand exactly three spawns instead of
    // allowing for a failed roll.
    nest.baseSpawnUnitOnDeadProbability = 100;
    nest.deathAdditionalLifetime = 1.5f;
    Units::UnitDef champion = CombatRow("Champion", "zombie");
    // The behaviour string, not the key, makes this unit a mega knight; the zombie category alone
    // would leave it an ordinary attacker that earns no points.
    champion.behaviour = "mega_knight";
    return {necro, bony, brainy, nest, champion, CombatRow("Dry", "human")};
}

class EconomyReactions : public ::testing::Test {
protected:
    const Currencies::CurrencyModel& Currency(const char* key) { return bench.Economy().currencies->Get(key); }
    // Queues the killed event and nothing else. No damage is dealt, so the target keeps its entity
    // and components, and a test can still read its position or lifetime after the step. Removal
    // takes a separate destroyRequested event.
    void Kill(EntityID target, EntityID attacker) {
        bench.EventSet().killed.NextFrame({.targetEntityID = target, .attackerEntityID = attacker});
    }

    // Both keys have to be present even in tests that use neither, because a system throws on the
    // first step when its chance row is missing. At 100 both rolls pass every time.
    BattleBench bench{{.extraUnitRows = Rows(),
                       .chanceRows = {{.key = "Brains_Recover", .baseChance = 100},
                                      {.key = "Zombie_Become", .baseChance = 100}}}};
};

TEST_F(EconomyReactions, BloodIsRateTimesDamageTimesTheAttackersBloodRateOnHumansWithBloodOnly) {
    const EntityID zombie = bench.Place("Zombie", {0, 0, 0});
    const EntityID civilian = bench.Place("Civilian", {1, 0, 0});  // has blood
    const EntityID dry = bench.Place("Dry", {2, 0, 0});
    const EntityID other = bench.Place("Zombie", {3, 0, 0});
    bench.Get<UnitComponent>(zombie).buffParametersMultiplier.bloodRatePercent = 50;  // bloodRate 1.5
    // The multiplier reaches the unit's computed parameters in a frame's update, so this step has
    // to come before the damage; otherwise the blood could be counted at the unbuffed rate of 1.
    bench.Step();
    for (EntityID target : {civilian, dry, other})
        bench.EventSet().damaged.NextFrame({.targetEntityID = target, .attackerEntityID = zombie, .damage = 20});
    // Events queued with NextFrame are read one frame later. The first step hands the damage to
    // the reactions, and the second makes what they queued in turn readable in the batch.
    bench.Step(2);
    const auto added = Batch(bench.Economy().currencyAdd);
    // Three hits give one event: the dry human has no blood, and the other zombie is not a human.
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].currencyKey, "Blood");
    // 20 damage at a blood rate of 1.5 makes 30, which the currency's own rate then scales.
    EXPECT_EQ(added[0].amount, Currency("Blood").Rate() * BigDouble(30));
    EXPECT_FALSE(added[0].showEffect);
    EXPECT_TRUE(added[0].fromNormalGameplay);
    EXPECT_FALSE(added[0].allowOverflow);
}

TEST_F(EconomyReactions, BrainsOnHumanKillsAndOnRecoveredZombies) {
    const EntityID zombie = bench.Place("Zombie", {0, 0, 0});
    const EntityID civilian = bench.Place("Civilian", {1, 0, 0});  // 1 brain
    const EntityID dry = bench.Place("Dry", {2, 0, 0});             // none
    const EntityID brainless = bench.Place("Brainless_Zombie", {3, 0, 0});
    Kill(civilian, zombie);
    Kill(dry, zombie);
    // The brainless zombie falls to a human, so the payment checked for it comes from the recover
    // chance and not from a zombie's kill of a human.
    Kill(brainless, civilian);
    bench.Step(2);
    const auto added = Batch(bench.Economy().currencyAdd);
    // The dry human adds no event at all, while the recovered zombie adds one with a zero amount.
    // The two cases differ, so the count is 2 and not 1 or 3.
    ASSERT_EQ(added.size(), 2u);
    EXPECT_EQ(added[0].currencyKey, "Brains");
    EXPECT_EQ(added[0].amount, Currency("Brains").Rate() * BigDouble(1));
    EXPECT_TRUE(added[0].showEffect);
    // The civilian can still be looked up here because a killed event alone does not remove its
    // entity.
    EXPECT_EQ(added[0].position, bench.Get<TransformComponent>(civilian).position);
    EXPECT_EQ(added[1].amount, BigDouble::Zero);  // "Brains_Recover" passed on a zombie without brains
}

TEST_F(EconomyReactions, BonesOnDestroyRequestsOfUnitsWithBones) {
    const EntityID bony = bench.Place("Bony", {0, 0, 0});
    const EntityID dry = bench.Place("Dry", {2, 0, 0});
    // Copied by value before the request is queued: after the two steps the entity is gone and its
    // transform can no longer be read.
    const glm::vec3 where = bench.Get<TransformComponent>(bony).position;
    bench.EventSet().destroyRequested.NextFrame({.entityID = bony});
    bench.EventSet().destroyRequested.NextFrame({.entityID = dry});
    bench.Step(2);
    const auto bones = Batch(bench.Economy().boneSpawnRequested);
    ASSERT_EQ(bones.size(), 1u);
    EXPECT_EQ(bones[0].amount, Currency("Bones").Rate() * BigDouble(5));
    EXPECT_EQ(bones[0].spawnPoint, where);
    EXPECT_FALSE(bench.IsAlive(bony));  // read before the destruction removed it
}

// The reaction runs in two stages. The killed event decides the rebirths and lengthens the
// corpse's stay; the later destroy request, sent from the corpse's place, brings out the spawn
// requests.
TEST_F(EconomyReactions, ANecromancersVictimRisesTwiceWithZombieBecomeAndStaysFourSecondsLonger) {
    const EntityID necro = bench.Place("Necro", {0, 0, 0});
    const EntityID civilian = bench.Place("Civilian", {1, 0, 0});
    const auto necroIndex = bench.UnitTypes().Get("Necro").Index();
    // The Necro row sets no probability of its own, so the boost registered for its row index
    // supplies the 100 that makes the rebirth certain.
    auto boost = Boosts::FloatBoost::Register<Units::Components::UnitNecromancerProbabilityBoostMarker>(
        necroIndex, [] { return 100.0f; });
    const float before = bench.Get<UnitComponent>(civilian).deathAdditionalLifetime;
    Kill(civilian, necro);
    bench.Step(2);
    // Each of the two systems adds its own extra time, so the difference must be the sum of both
    // constants. A system that overwrote the field instead of adding to it would fail here.
    EXPECT_FLOAT_EQ(bench.Get<UnitComponent>(civilian).deathAdditionalLifetime - before,
                    ChanceNecromancerRebornOnDeathSystem::kExtraLifetime +
                        ChanceSpawnZombieOnHumanKillSystem::kExtraLifetime);

    // Read while the corpse still exists; the destroy request below removes it within the two
    // steps.
    const glm::vec3 where = bench.Get<TransformComponent>(civilian).position;
    bench.EventSet().destroyRequested.NextFrame({.entityID = civilian});
    bench.Step(2);
    const auto spawns = Batch(bench.EventSet().spawnRequested);
    // One spawn comes from each system, in a fixed order: first the victim as a unit of the
    // necromancer's own type, then the zombie from the \"Zombie_Become\" chance.
    ASSERT_EQ(spawns.size(), 2u);
    EXPECT_EQ(spawns[0].unitType, "Necro");
    EXPECT_EQ(spawns[0].spawnType, SpawnType::Resurrect);
    EXPECT_EQ(spawns[1].unitType, "Zombie");
    EXPECT_EQ(spawns[1].spawnType, SpawnType::DeadCivilian);
    for (const auto& spawn : spawns) {
        EXPECT_EQ(spawn.spawnPoint, where);
        EXPECT_TRUE(spawn.rotation.has_value());
    }
}

TEST_F(EconomyReactions, ANestReleasesItsUnitsOnACircleAroundTheCorpse) {
    const EntityID zombie = bench.Place("Zombie", {0, 0, 0});
    const EntityID nest = bench.Place("Nest", {5, 0, 5});
    Kill(nest, zombie);
    bench.Step(2);
    // Exactly the row's own 1.5, so neither rebirth reaction may have added its extra time to the
    // nest.
    EXPECT_FLOAT_EQ(bench.Get<UnitComponent>(nest).deathAdditionalLifetime, 1.5f);
    const glm::vec3 center = bench.Get<TransformComponent>(nest).position;
    bench.EventSet().destroyRequested.NextFrame({.entityID = nest});
    bench.Step(2);
    const auto spawns = Batch(bench.EventSet().spawnRequested);
    // Three is the row's count; a fourth request would mean that the nest had also risen as a
    // zombie.
    ASSERT_EQ(spawns.size(), 3u);
    for (const auto& spawn : spawns) {
        EXPECT_EQ(spawn.unitType, "Zombie");
        EXPECT_NEAR(glm::length(spawn.spawnPoint - center), SpawnOnDeadUnitSystem::RADIUS, 1e-4);
    }
    // The distance check alone would pass if the units shared one point on the circle, so the
    // first two must also differ.
    EXPECT_NE(spawns[0].spawnPoint, spawns[1].spawnPoint);
}

TEST_F(EconomyReactions, OnlyTheChampionsDamageEarnsPoints) {
    const EntityID champion = bench.Place("Champion", {0, 0, 0});
    const EntityID zombie = bench.Place("Zombie", {2, 0, 0});
    const EntityID civilian = bench.Place("Civilian", {1, 0, 0});
    bench.EventSet().damaged.NextFrame({.targetEntityID = civilian, .attackerEntityID = champion, .damage = 7});
    bench.EventSet().damaged.NextFrame({.targetEntityID = civilian, .attackerEntityID = zombie, .damage = 5});
    bench.EventSet().damaged.NextFrame({.targetEntityID = civilian, .attackerEntityID = champion, .damage = 3});
    bench.Step(2);
    const auto points = Batch(bench.Economy().addMegaKnightPoints);
    // The champion's hits of 7 and 3 stay separate events in their order; the zombie's 5 between
    // them leaves no trace and is not merged into either.
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].pointToAdd, BigDouble(7));
    EXPECT_EQ(points[1].pointToAdd, BigDouble(3));
}

TEST(EconomyReactionsSetup, AMissingChanceRowThrowsNamingIt) {
    // A bench of its own with \"Zombie_Become\" left out, since the fixture's bench supplies both
    // rows.
    BattleBench bench{{.chanceRows = {{.key = "Brains_Recover", .baseChance = 10}}}};
    hm::core::ScopedLogCapture log;
    bench.Step();  // systems awake: the group logs what a system threw
    EXPECT_TRUE(log->ContainsFragment("Zombie_Become")) << "the missing row is named";
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Testing
