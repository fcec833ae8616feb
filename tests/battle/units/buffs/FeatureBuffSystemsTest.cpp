/*
 * Checks the buffs whose row names a feature: stun, invulnerability, blood and bones marks,
 * vampire healing and mass infection. Most tests run on the rules-only bench, where a state event
 * stays on the unit and can be read; the infection tests run the full unit systems, because a body
 * has to die, lie and vanish. A buff is added or removed by request, and the feature answers the
 * added or removed event one frame later, hence the three steps in the helpers. The rule behind
 * several tests is that an effect belongs to the feature, not to one buff: it ends when the last
 * buff with that feature is gone.
 */
#include "battle/units/buffs/FeatureBuffSystems.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/units/components/UnitLifeComponents.h"
#include "battle/units/states/UnitFsmComponents.h"
#include "meta/models/units/UnitBuffModel.h"
#include "platform/core/Log.h"
#include "tests/battle/units/buffs/BuffTestKit.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Testing {
namespace {

using Components::BloodyMarkComponent;
using Components::BonesCollectComponent;
using Components::UnitFsmComponents;
using Components::UnitFsmEvents;
using Systems::Units::BuffVampireSystem;
using Units::UnitBuffDef;
using SpawnType = Events::UnitSpawnRequestedEventArgs::SpawnType;

// The feature name picks the behaviour and the key only identifies the row, so two rows can share
// one feature.
UnitBuffDef FeatureRow(std::string key, std::string feature) {
    UnitBuffDef row = BuffRow(std::move(key));
    row.buffFeature = std::move(feature);
    return row;
}

// Stun, guard and mark come in pairs with one feature under two keys. Adding the same key twice
// would only refresh one entry, while two keys give two buffs that can be removed one at a time.
std::vector<UnitBuffDef> Rows() {
    UnitBuffDef markA = FeatureRow("Test_MarkA", "Bloody_Mark");
    markA.baseBloodRate = 2;
    UnitBuffDef markB = FeatureRow("Test_MarkB", "Bloody_Mark");
    markB.baseBloodRate = 5;
    UnitBuffDef bones = FeatureRow("Test_Bones", "Bones");
    bones.baseBonesForDeath = Skerrow::Numeric::BigDouble(7.0);
    // Lets a second request add a second instance instead of refreshing the first.
    bones.enableStacking = true;
    return {FeatureRow("Test_StunA", "Stun"),
            FeatureRow("Test_StunB", "Stun"),
            FeatureRow("Test_Infection", "Mass_Infection"),
            FeatureRow("Test_GuardA", "Invulnerability"),
            FeatureRow("Test_GuardB", "Invulnerability"),
            markA,
            markB,
            bones};
}

std::vector<Units::UnitDef> UnitRows() {
    Units::UnitDef victim = CombatRow("Test_Victim", "human");
    Units::UnitDef biter = CombatRow("Test_Biter", "zombie");
    return {victim, biter};
}

class SpecialBuffs : public ::testing::Test {
protected:
    // The systems are a parameter so that a derived fixture can run the same rows with the state
    // machines. The rows are added to the bench's own, which is why a test can also use
    // 'Zombie_Vampire'.
    explicit SpecialBuffs(std::vector<BattleBench::SystemFactory> systems = BuffRulesOnly())
        : bench({.systems = std::move(systems), .extraUnitRows = UnitRows(), .extraBuffRows = Rows()}) {}

    // The request is applied in the second frame, its added event read in the third.
    void Buff(const char* key, float duration, EntityID unit) {
        AddBuff(bench, key, duration, unit);
        bench.Step(3);
    }
    // Takes away each instance of the key with one request, and steps as long as adding does, so
    // the feature has read the removed event on return.
    void Unbuff(const char* key, EntityID unit) {
        bench.EventSet().removeBuffRequested.NextFrame({.buffKey = key, .unitEntityID = unit});
        bench.Step(3);
    }

    BattleBench bench;
};

TEST_F(SpecialBuffs, AStunHoldsUntilTheLastStunBuffGoes) {
    const EntityID human = bench.Place("Test_Victim", {0, 0, 0});
    Buff("Test_StunA", 10, human);
    Buff("Test_StunB", 10, human);
    // Nothing consumes the state event on this bench, so it is still there after both buffs.
    EXPECT_TRUE(bench.World().Has<UnitFsmEvents::Stun>(human));
    Unbuff("Test_StunA", human);
    EXPECT_FALSE(bench.World().Has<UnitFsmEvents::Activate>(human)) << "the second stun still holds";
    Unbuff("Test_StunB", human);
    // Only the removal of the second stun may raise the event that wakes the unit.
    EXPECT_TRUE(bench.World().Has<UnitFsmEvents::Activate>(human));
}

TEST_F(SpecialBuffs, InvulnerabilityLastsWhileAnyInvulnerabilityBuffIsOn) {
    const EntityID unit = bench.Place("Test_Victim", {0, 0, 0});
    HealthComponent& health = bench.Get<HealthComponent>(unit);
    Buff("Test_GuardA", 10, unit);
    Buff("Test_GuardB", 10, unit);
    Unbuff("Test_GuardA", unit);
    EXPECT_TRUE(bench.Get<UnitComponent>(unit).isInvulnerable);
    // One guard is gone and one is left, so this hit of 50 must cost no health.
    bench.EventSet().damageRequested.NextFrame({.targetEntityID = unit, .damage = 50});
    bench.Step(2);
    EXPECT_FLOAT_EQ(health.health, health.maxHealth);

    // Removed and read in the same frame as a damage request: that damage lands.
    bench.EventSet().removeBuffRequested.NextFrame({.buffKey = "Test_GuardB", .unitEntityID = unit});
    bench.Step();
    // Queued one step after the removal. The second step applies the removal and delivers this
    // request; the third reads the removed event and applies the damage. The hit lands only if the
    // guard is cleared before the damage rule runs, so this pins the order of the buff systems
    // before the combat rules.
    bench.EventSet().damageRequested.NextFrame({.targetEntityID = unit, .damage = 50});
    bench.Step(2);
    EXPECT_FALSE(bench.Get<UnitComponent>(unit).isInvulnerable);
    EXPECT_FLOAT_EQ(health.health, health.maxHealth - 50);
}

TEST_F(SpecialBuffs, MarksTakeTheRowsValuesAndFallBackToTheBuffLeft) {
    const EntityID unit = bench.Place("Test_Victim", {0, 0, 0});
    Buff("Test_MarkA", 10, unit);
    Buff("Test_MarkB", 10, unit);
    Buff("Test_Bones", 10, unit);
    Buff("Test_Bones", 10, unit);
    // The mark added last sets the rate: 5, not the 2 of the first mark and not their sum of 7.
    EXPECT_FLOAT_EQ(bench.Get<BloodyMarkComponent>(unit).bloodRate, 5.0f);
    // Two instances of the bones buff still give the row's amount of 7, not 14.
    EXPECT_EQ(bench.Get<BonesCollectComponent>(unit).amount, Skerrow::Numeric::BigDouble(7.0));
    Unbuff("Test_MarkB", unit);
    // The rate is taken again from the buff that is left, so it falls back to 2 instead of staying
    // at 5 or vanishing.
    EXPECT_FLOAT_EQ(bench.Get<BloodyMarkComponent>(unit).bloodRate, 2.0f);
    Unbuff("Test_MarkA", unit);
    EXPECT_FALSE(bench.World().Has<BloodyMarkComponent>(unit));
    Unbuff("Test_Bones", unit);  // both instances
    EXPECT_FALSE(bench.World().Has<BonesCollectComponent>(unit));
}

TEST_F(SpecialBuffs, EachAttackOnAVampireMarkedUnitHealsItsAttackerOnce) {
    const EntityID human = bench.Place("Test_Victim", {0, 0, 0});
    const EntityID first = bench.Place("Test_Biter", {1, 0, 0});
    const EntityID second = bench.Place("Test_Biter", {-1, 0, 0});
    const EntityID bystander = bench.Place("Test_Victim", {0, 0, 3});
    Buff("Zombie_Vampire", 10, human);
    ASSERT_TRUE(bench.World().Has<BuffVampireSystem::VampireMarker>(human));
    for (EntityID zombie : {first, second})
        bench.EventSet().attacked.NextFrame({.attackerEntityID = zombie, .targetEntityID = human});
    // The same attacker hits a unit without the mark. It must not add a third heal, so the mark on
    // the target decides, not the attacker.
    bench.EventSet().attacked.NextFrame({.attackerEntityID = first, .targetEntityID = bystander});
    bench.Step(2);
    std::vector<EntityID> healed;
    for (const auto& heal : Batch(bench.EventSet().healRequested)) {
        EXPECT_FLOAT_EQ(heal.heal, bench.BuffTypes().Get("Zombie_Vampire").CurrentVampireHeal());
        healed.push_back(heal.targetEntityID);
    }
    // One heal per attack, in the order of the attacks, and it goes to the attacker, not to the
    // marked unit.
    EXPECT_EQ(healed, (std::vector<EntityID>{first, second}));
    Unbuff("Zombie_Vampire", human);
    EXPECT_FALSE(bench.World().Has<BuffVampireSystem::VampireMarker>(human));
}

TEST(SpecialBuffsWithoutTheVampireRow, AttacksOnAMarkedUnitLogOnceAndHealNobody) {
    // Opened before the bench, so an error logged while the bench is built would count as well.
    hm::core::ScopedLogCapture log;
    // Uses buffRows, not extraBuffRows, so this row is the only one. Its feature marks the unit,
    // but the heal is looked up under the key 'Zombie_Vampire', which is not there.
    BattleBench bench(
        {.systems = BuffRulesOnly(), .extraUnitRows = UnitRows(), .buffRows = {FeatureRow("Test_Vampire", "Vampire")}});
    const EntityID human = bench.Place("Test_Victim", {0, 0, 0});
    const EntityID zombie = bench.Place("Test_Biter", {1, 0, 0});
    AddBuff(bench, "Test_Vampire", 10, human);
    bench.Step(3);
    // Each attack gets its own batch, so an error logged once per batch would give three and fail
    // the count of 1 below.
    for (int i = 0; i < 3; ++i) {
        bench.EventSet().attacked.NextFrame({.attackerEntityID = zombie, .targetEntityID = human});
        ASSERT_NO_THROW(bench.Step(2));
        EXPECT_TRUE(Batch(bench.EventSet().healRequested).empty());
    }
    EXPECT_EQ(log->Count(hm::core::LogLevel::Error), 1u);
    ASSERT_FALSE(log->Records().empty());
    EXPECT_NE(log->Records().back().message.find("'Zombie_Vampire'"), std::string::npos)
        << log->Records().back().message;
}

// With the state machines: the infection kills, and the corpse rises when the buff ends while
// it still lies there (a civilian lies 3 s).
class MassInfection : public SpecialBuffs {
protected:
    // The full unit systems replace the rules-only set; without them no unit would pass from dying
    // to dead and no body would be removed.
    MassInfection() : SpecialBuffs(BattleBench::UnitSystems()) {}

    // Zombie spawn requests for dead civilians over `frames`, with the frame of the first.
    int ZombiesRequested(int frames, glm::vec3 at, int& firstFrame) {
        int zombies = 0;
        // Stays -1 when nothing is requested. Otherwise it is the zero-based step within this
        // call, not the bench's frame number.
        firstFrame = -1;
        for (int frame = 0; frame < frames; ++frame) {
            bench.Step();
            for (const auto& request : Batch(bench.EventSet().spawnRequested)) {
                // Other spawns may share the batch; only a zombie made from a dead civilian
                // counts.
                if (request.unitType != "Zombie" || request.spawnType != SpawnType::DeadCivilian) continue;
                EXPECT_NEAR(request.spawnPoint.x, at.x, 0.05f);
                EXPECT_NEAR(request.spawnPoint.z, at.z, 0.05f);
                EXPECT_TRUE(request.rotation.has_value());
                if (zombies++ == 0) firstFrame = frame;
            }
        }
        return zombies;
    }
};

TEST_F(MassInfection, ACorpseRisesOnceWhenItsBuffEndsBeforeTheBodyGoes) {
    const glm::vec3 at{4, 0, 4};
    const EntityID human = bench.Place("Civilian", at);
    bench.Step(60);  // risen and idle
    AddBuff(bench, "Test_Infection", 1, human);
    AddBuff(bench, "Test_Infection", 1, human);  // a refresh: still one corpse, one zombie
    // One step more than the helper takes, which leaves the state machine time to reach the dead
    // state.
    bench.Step(4);
    EXPECT_TRUE(bench.World().Has<UnitFsmComponents::Dead>(human)) << "the infection kills at once";
    int first = 0;
    // 120 frames are 2 s, enough to catch a second zombie, and the body still lies there when the
    // buff of 1 s ends.
    EXPECT_EQ(ZombiesRequested(120, at, first), 1);
    // The buff lasts 60 frames, but a few of them passed in the four steps above, before the count
    // began at 0.
    EXPECT_NEAR(first, 59, 4) << "about a second after the buff";
}

TEST_F(MassInfection, NothingRisesWhenTheBodyGoesFirstOrCannotBeInfected) {
    const EntityID human = bench.Place("Civilian", {4, 0, 4});
    const EntityID zombie = bench.Place("Zombie", {-30, 0, -30});
    bench.Step(60);
    // 5 s outlasts the 3 s the body lies, so at the buff's end there is no corpse left to rise.
    AddBuff(bench, "Test_Infection", 5, human);
    // Short on purpose: it ends well inside the window below, so a zombie wrongly raised from it
    // would be counted.
    AddBuff(bench, "Test_Infection", 1, zombie);
    bench.Step(4);
    EXPECT_FALSE(bench.World().Has<UnitFsmEvents::Died>(zombie));
    EXPECT_FALSE(bench.World().Has<UnitFsmComponents::Dead>(zombie)) << "a zombie cannot be infected";
    int first = 0;
    // 400 frames are about 6.7 s, past the end of the 5 s buff.
    EXPECT_EQ(ZombiesRequested(400, {4, 0, 4}, first), 0);
    EXPECT_FALSE(bench.IsAlive(human)) << "the corpse went after 3 s";
    EXPECT_TRUE(bench.IsAlive(zombie));
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Testing
