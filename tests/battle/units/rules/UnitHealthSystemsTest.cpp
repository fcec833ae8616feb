// Damage, healing, regeneration and destruction on the bench.
#include <gtest/gtest.h>

#include "battle/units/rules/UnitHealthSystems.h"
#include "battle/units/states/UnitFsmComponents.h"
#include "platform/engine/Engine.h"
#include "platform/engine/scene/SceneObject.h"
#include "tests/battle/units/rules/CombatTestKit.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Testing {
namespace {

using Components::UnitFsmComponents;
using Markers::UnitDeadMarker;
using Systems::Units::UnitRegenSystem;

// Dummy sets no regeneration and is the unit that must never ask for healing; the other row
// regenerates 5 health per second.
std::vector<Units::UnitDef> Rows() {
    Units::UnitDef regenerator = CombatRow("Regenerator", "human");
    regenerator.baseHealth = 100;
    regenerator.baseRegen = 5;
    return {CombatRow("Dummy", "human"), regenerator};
}

class UnitHealthSystems : public ::testing::Test {
protected:
    // Places a Dummy and then replaces the health it spawned with, so that each case picks its own
    // numbers. A shield of 0 adds no component at all, which matters because the tests take a
    // missing ShieldComponent to mean no shield.
    EntityID Unit(float health, float maxHealth, float shield = 0) {
        // Every unit gets the next x, so those left over from earlier cases do not share its
        // place.
        const EntityID id = bench.Place("Dummy", {next_++, 0, 0});
        bench.Get<HealthComponent>(id) = HealthComponent{health, maxHealth};
        if (shield > 0) bench.World().Set(id, ShieldComponent{shield});
        return id;
    }
    // Queues a request without an attacker. Its outcome can be read after two steps: one to apply
    // the request, one to bring the resulting events into their batches.
    void Damage(EntityID target, float damage) {
        bench.EventSet().damageRequested.NextFrame({.targetEntityID = target, .damage = damage});
    }

    BattleBench bench{{.extraUnitRows = Rows()}};
    float next_ = 0;
};

TEST_F(UnitHealthSystems, ShieldFirstThenHealthAndTheDamageEventAlways) {
    struct Case {
        float damage, shield, health;
        float shieldAfter;  // 0: removed
        float healthAfter, damaged;
    } cases[] = {
        {30, 20, 50, 0, 40, 10},   // the shield goes, health takes the rest
        {10, 20, 50, 10, 50, 0},   // all absorbed: still an event of 0
        {-5, 0, 50, 0, 50, 0},     // a negative request changes nothing
        {80, 0, 50, 0, 0, 50},     // only the health left is reported
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        // A new unit for each case, since a shield or health already spent would carry over into
        // the next.
        const EntityID id = Unit(c.health, 100, c.shield);
        Damage(id, c.damage);
        bench.Step(2);
        const auto damaged = Batch(bench.EventSet().damaged);
        ASSERT_EQ(damaged.size(), 1u);
        EXPECT_FLOAT_EQ(damaged[0].damage, c.damaged);
        EXPECT_FLOAT_EQ(bench.Get<HealthComponent>(id).health, c.healthAfter);
        const auto* shield = bench.TryGet<ShieldComponent>(id);
        // Having no shield afterwards is not enough: the last two cases never had one and must
        // raise no event. Only the first, 30 damage against a shield of 20, uses one up.
        EXPECT_EQ(Batch(bench.EventSet().shieldRemoved).size(), c.shield > 0 && c.shieldAfter == 0 ? 1u : 0u);
        if (c.shieldAfter == 0) {
            EXPECT_EQ(shield, nullptr);
        } else {
            ASSERT_NE(shield, nullptr);
            EXPECT_FLOAT_EQ(shield->shieldStrength, c.shieldAfter);
        }
        // The killed event and the dead marker go together and appear only where health reaches 0,
        // as in the case of 80 damage on 50 health.
        EXPECT_EQ(Batch(bench.EventSet().killed).size(), c.healthAfter == 0 ? 1u : 0u);
        EXPECT_EQ(bench.World().Has<UnitDeadMarker>(id), c.healthAfter == 0);
    }
}

// Both lethal requests are read in the same batch, so the second must notice the death caused by
// the first; waiting for a later frame to see it would kill the unit twice.
TEST_F(UnitHealthSystems, TwoLethalRequestsKillOnceAndDeadOrInvulnerableUnitsTakeNothing) {
    const EntityID id = Unit(20, 100);
    const EntityID guarded = Unit(20, 100);
    bench.Get<UnitComponent>(guarded).isInvulnerable = true;
    Damage(id, 25);
    Damage(id, 25);
    Damage(guarded, 25);
    bench.Step(2);
    const auto killed = Batch(bench.EventSet().killed);
    ASSERT_EQ(killed.size(), 1u);
    EXPECT_EQ(killed[0].targetEntityID, id);
    // One event for three requests: the second hit on the dead unit and the hit on the
    // invulnerable one report nothing, not even a damage of 0.
    ASSERT_EQ(Batch(bench.EventSet().damaged).size(), 1u);
    EXPECT_FLOAT_EQ(bench.Get<HealthComponent>(id).health, 0.0f);
    EXPECT_FLOAT_EQ(bench.Get<HealthComponent>(guarded).health, 20.0f);

    // The dead unit still has its entity and its HealthComponent, so these requests do find a
    // target and have to be turned away because it is dead.
    Damage(id, 5);
    bench.EventSet().healRequested.NextFrame({.targetEntityID = id, .heal = 50});
    bench.Step(2);
    EXPECT_TRUE(Batch(bench.EventSet().damaged).empty());
    EXPECT_TRUE(Batch(bench.EventSet().healed).empty());
    EXPECT_FLOAT_EQ(bench.Get<HealthComponent>(id).health, 0.0f);
}

TEST_F(UnitHealthSystems, HealUpToTheMaximum) {
    const EntityID id = Unit(90, 100);
    bench.EventSet().healRequested.NextFrame({.targetEntityID = id, .heal = 50, .crit = true});
    bench.Step(2);
    const auto healed = Batch(bench.EventSet().healed);
    ASSERT_EQ(healed.size(), 1u);
    // Only what was applied is reported: of the 50 requested, 10 fit between 90 and the maximum of
    // 100.
    EXPECT_FLOAT_EQ(healed[0].heal, 10.0f);
    EXPECT_TRUE(healed[0].crit);
    EXPECT_FLOAT_EQ(bench.Get<HealthComponent>(id).health, 100.0f);
}

TEST_F(UnitHealthSystems, RegenTicksTenTimesASecondAtMostOncePerFrameAndNotWhilePaused) {
    bench.Place("Regenerator", {0, 0, 0});
    bench.Place("Dummy", {2, 0, 0});  // does not regenerate
    int ticks = 0;
    // Far enough below zero that the first tick meets the gap check: even at frame 0 the distance
    // would be 10.
    long long lastFrame = -10;
    for (int frame = 0; frame < 120; ++frame) {
        bench.Step();
        const auto requests = Batch(bench.EventSet().healRequested);
        ASSERT_LE(requests.size(), 1u);
        if (requests.empty()) continue;
        EXPECT_FLOAT_EQ(requests[0].heal, 0.5f);  // 0.1 s x 5 per second
        EXPECT_GE(bench.Frame() - lastFrame, 6) << "a tick per 0.1 s at 60 frames a second";
        lastFrame = bench.Frame();
        ++ticks;
    }
    // Gaps of at least 6 frames allow no more than 120 / 6 = 20 ticks. The lower bound leaves room
    // for ticks that fall a frame late: at 7 frames each, 17 would fit.
    EXPECT_GE(ticks, 16);
    EXPECT_LE(ticks, 20);

    // At time scale 0 the frames go on but game time stands still. At normal speed these 30 frames
    // would have room for five ticks.
    bench.GetEngine().GetTime().SetTimeScale(0.0f);
    for (int frame = 0; frame < 30; ++frame) {
        bench.Step();
        EXPECT_TRUE(Batch(bench.EventSet().healRequested).empty());
    }
}

TEST_F(UnitHealthSystems, DestroyRequestAndDestroyStateRemoveOnceAndReturnTheObject) {
    const EntityID id = Unit(10, 100);
    // Fetched before the removal, because the component that leads to the object goes away with
    // the entity.
    hm::engine::SceneObject* object = bench.Get<TransformComponent>(id).sceneObject.Get();
    ASSERT_NE(object, nullptr);
    // The Destroy state and two destroy requests all ask for the same removal in the same frame,
    // and together they must take away one unit and no more.
    bench.World().Set(id, UnitFsmComponents::Destroy{});
    bench.EventSet().destroyRequested.NextFrame({.entityID = id});
    bench.EventSet().destroyRequested.NextFrame({.entityID = id});
    const size_t before = bench.UnitCount();
    bench.Step(2);
    EXPECT_FALSE(bench.IsAlive(id));
    EXPECT_EQ(bench.UnitCount(), before - 1);
    EXPECT_FALSE(object->ActiveSelf());  // back in its pool
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Testing
