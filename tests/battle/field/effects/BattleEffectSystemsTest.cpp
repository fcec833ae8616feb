// The battle effects on the battle bench: shared hit emitters, the spawn effects by spawn type,
// attack effects at the attacker's effect point, shields that go with their unit, buff particles
// served in turn.
// An event a test raises between frames is delivered at the end of the next frame and read in
// the one after: hence Step(2).
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "battle/field/effects/BattleEffectSystems.h"
#include "battle/field/effects/BuffEffectSystem.h"
#include "battle/field/effects/ParticleSystemBatchedEmitter.h"
#include "battle/units/components/TransformComponent.h"
#include "battle/units/components/UnitLifeComponents.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/render/LineRenderer.h"
#include "platform/engine/render/ParticleSystem.h"
#include "tests/battle/support/FeatureUnitsKit.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Testing {
namespace {

using namespace Effects;
using hm::engine::SceneObject;
using SpawnType = Events::UnitSpawnRequestedEventArgs::SpawnType;

// The active objects under an effect root.
std::vector<SceneObject*> Shown(const SceneObject* root) {
    std::vector<SceneObject*> shown;
    if (root == nullptr) return shown;
    for (const auto& child : root->Children())
        if (child->ActiveSelf()) shown.push_back(child.get());
    return shown;
}

TEST(SpawnDamageEffectOnDamageSystem, AHundredHitsInAFrameEmitFromOneSharedCopy) {
    BattleBench bench({.systems = Specials::AfterGrid(BattleBench::CoreSystems(),
                                                      {Specials::Effect<SpawnDamageEffectOnDamageSystem>()})});
    const EntityID civilian = bench.Place("Civilian", {0, 0, 0});
    const EntityID zombie = bench.Place("Zombie", {2, 0, 0});
    for (int i = 0; i < 100; ++i)
        bench.EventSet().damaged.NextFrame({.targetEntityID = civilian, .attackerEntityID = zombie, .damage = 1.0f});
    // Damage over time has no attacker: no hit effect.
    bench.EventSet().damaged.NextFrame({.targetEntityID = civilian, .attackerEntityID = EntityID::Invalid(), .damage = 1.0f});
    bench.Step(2);

    const SceneObject* root = bench.System<SpawnDamageEffectOnDamageSystem>().Root();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Name(), "Damage Effects (RUNTIME)");
    const std::vector<SceneObject*> shown = Shown(root);
    ASSERT_EQ(shown.size(), 1u);  // the shared copy, nothing pooled
    const auto* emitter = shown[0]->GetComponentInChildren<ParticleSystemBatchedEmitter>();
    ASSERT_NE(emitter, nullptr);
    ASSERT_EQ(emitter->Emitters().size(), 1u);
    const hm::engine::ParticleSystem& particles = *emitter->Emitters()[0].system.Get();
    const int amount = emitter->Emitters()[0].amount;
    EXPECT_EQ(particles.TotalEmitted(), 100LL * amount);
    const glm::vec3 at = bench.Get<Components::TransformComponent>(civilian).position + glm::vec3(0, 1, 0);
    EXPECT_NEAR(glm::distance(particles.Emits().back().worldPosition, at), 0.0f, 1e-4f);

    // The next frame's hits use the same copy.
    bench.EventSet().damaged.NextFrame({.targetEntityID = civilian, .attackerEntityID = zombie, .damage = 1.0f});
    bench.Step(2);
    EXPECT_EQ(Shown(root).size(), 1u);
    EXPECT_EQ(particles.TotalEmitted(), 101LL * amount);
}

struct SpawnEffectCase {
    SpawnType spawnType;
    std::string shown;  // the effect's template name; empty: none
    friend void PrintTo(const SpawnEffectCase& c, std::ostream* out) {
        *out << "spawn type " << static_cast<int>(c.spawnType);
    }
};

class SpawnSpawnEffectOnSpawnSystemTest : public ::testing::TestWithParam<SpawnEffectCase> {};

TEST_P(SpawnSpawnEffectOnSpawnSystemTest, ShowsTheEffectOfTheSpawnType) {
    BattleBench bench({.systems = Specials::AfterGrid(BattleBench::CoreSystems(),
                                                      {Specials::Effect<SpawnSpawnEffectOnSpawnSystem>()})});
    const EntityID zombie = bench.Place("Zombie", {0, 0, 0}, std::nullopt);
    bench.Step(2);
    const SceneObject* root = bench.System<SpawnSpawnEffectOnSpawnSystem>().Root();
    for (SceneObject* placed : Shown(root)) placed->SetActive(false);  // the spawn of the Place above
    bench.EventSet().spawned.NextFrame({.entityID = zombie, .spawnType = GetParam().spawnType});
    bench.Step(2);
    const std::vector<SceneObject*> shown = Shown(root);
    if (GetParam().shown.empty()) {
        EXPECT_TRUE(shown.empty());
    } else {
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0]->Name().rfind(GetParam().shown, 0), 0u) << shown[0]->Name();
    }
}

INSTANTIATE_TEST_SUITE_P(SpawnTypes, SpawnSpawnEffectOnSpawnSystemTest,
                         ::testing::Values(SpawnEffectCase{SpawnType::SpawnByClick, ""},
                                           SpawnEffectCase{SpawnType::Unknown, "Spawn_Dust"},
                                           SpawnEffectCase{SpawnType::Resurrect, "Resurrect_Glow"},
                                           SpawnEffectCase{SpawnType::DeadCivilian, ""}));

TEST(SpawnAttackEffectOnAttackSystem, AnAttackWithoutPositionStartsAboveTheAttackersEffectPoint) {
    BattleBench bench({.systems = Specials::AfterGrid(BattleBench::CoreSystems(),
                                                      {Specials::Effect<SpawnAttackEffectOnAttackSystem>()})});
    const EntityID flamer = bench.Place("Flamethrower", {4, 0, 2});
    const EntityID zombie = bench.Place("Zombie", {6, 0, 2});
    bench.EventSet().attacked.NextFrame({.attackerEntityID = flamer, .targetEntityID = zombie});
    bench.Step(2);
    const std::vector<SceneObject*> shown = Shown(bench.System<SpawnAttackEffectOnAttackSystem>().Root());
    ASSERT_EQ(shown.size(), 1u);
    const glm::vec3 expected = bench.Get<Components::TransformComponent>(flamer).position + glm::vec3(0, 1, 0);
    EXPECT_NEAR(glm::distance(shown[0]->GetTransform().Position(), expected), 0.0f, 1e-4f);
    // The row scales its flame by the attack's damage radius.
    const auto* particles = shown[0]->GetComponentInChildren<hm::engine::ParticleSystem>();
    ASSERT_NE(particles, nullptr);
    EXPECT_FLOAT_EQ(particles->StartSizeMultiplier(), 1.5f);
}

TEST(SpawnAttackEffectOnAttackSystem, ABeamWithoutItsTargetLogsAndShowsNothing) {
    BattleBench bench({.systems = Specials::AfterGrid(BattleBench::CoreSystems(),
                                                      {Specials::Effect<SpawnAttackEffectOnAttackSystem>()})});
    const EntityID vip = bench.Place("Vip_Person", {0, 0, 0});
    const EntityID zombie = bench.Place("Zombie", {3, 0, 0});
    bench.EventSet().attacked.NextFrame({.attackerEntityID = vip, .targetEntityID = zombie});
    bench.Step(2);
    const SceneObject* root = bench.System<SpawnAttackEffectOnAttackSystem>().Root();
    std::vector<SceneObject*> shown = Shown(root);
    ASSERT_EQ(shown.size(), 1u);
    const auto* line = shown[0]->GetComponent<hm::engine::LineRenderer>();
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->PositionCount(), 2);
    EXPECT_NEAR(glm::distance(line->GetPosition(1), bench.Get<Components::TransformComponent>(zombie).position + glm::vec3(0, 1, 0)),
                0.0f, 1e-4f);
    shown[0]->SetActive(false);

    hm::core::ScopedLogCapture log;
    bench.Remove(zombie);
    bench.EventSet().attacked.NextFrame({.attackerEntityID = vip, .targetEntityID = zombie});
    bench.Step(2);
    EXPECT_TRUE(log->Contains(hm::core::LogLevel::Error, SpawnAttackEffectOnAttackSystem::kNoTargetError));
    EXPECT_TRUE(Shown(root).empty());
}

// The shield effect's object on a unit's body, if any.
SceneObject* ShieldOn(BattleBench& bench, EntityID unit) {
    SceneObject* body = bench.Get<Components::TransformComponent>(unit).sceneObject.Get();
    for (const auto& child : body->Children())
        if (child->Name().rfind("Shield_Bubble", 0) == 0 && child->ActiveSelf()) return child.get();
    return nullptr;
}

TEST(ShieldEffectSystem, OneEffectPerShieldAndNoneLeftOnAPooledBody) {
    BattleBench bench;  // the whole battle: the shield rule before the destruction
    const EntityID police = bench.Place("Police", {0, 0, 0});
    const EntityID army = bench.Place("Army", {5, 0, 0});
    for (EntityID unit : {police, police, army})
        bench.EventSet().shieldAdded.NextFrame({.targetID = unit, .shieldStrength = 10.0f});
    bench.Step(2);
    ShieldEffectSystem& shields = bench.System<ShieldEffectSystem>();
    EXPECT_EQ(shields.ShownCount(), 2u);
    SceneObject* policeShield = ShieldOn(bench, police);
    ASSERT_NE(policeShield, nullptr);
    ASSERT_NE(ShieldOn(bench, army), nullptr);
    SceneObject* policeBody = bench.Get<Components::TransformComponent>(police).sceneObject.Get();

    // Used up: back to its pool.
    bench.EventSet().shieldRemoved.NextFrame({.targetID = army});
    // Destroyed while shielded: the effect goes with the unit, not with its pooled body.
    bench.EventSet().destroyRequested.NextFrame({.entityID = police});
    bench.Step(2);
    EXPECT_FALSE(bench.IsAlive(police));
    EXPECT_EQ(shields.ShownCount(), 0u);
    EXPECT_FALSE(policeShield->ActiveSelf());
    for (const auto& child : policeBody->Children()) EXPECT_NE(child->Name().rfind("Shield_Bubble", 0), 0u);

    // A unit taken out without a request (the bench's Remove) loses its effect the next frame.
    bench.EventSet().shieldAdded.NextFrame({.targetID = army, .shieldStrength = 10.0f});
    bench.Step(2);
    ASSERT_EQ(shields.ShownCount(), 1u);
    bench.Remove(army);
    bench.Step();
    EXPECT_EQ(shields.ShownCount(), 0u);
}

TEST(BuffEffectSystem, ServesTheBuffedUnitsInTurnAtAFixedOverallRate) {
    // A one-particle template of its own, so the counts are plain.
    auto systems = Specials::AfterGrid(BattleBench::CoreSystems(), {[](BattleBench& bench) {
        return std::make_shared<BuffEffectSystem>(BuffEffectSystem::Setup{
            .spawnInterval = 0.1f,
            .buffs = {{.buffKey = "Fire",
                       .particlesPrefab = bench.GetEngine().GetAssets().Load<hm::engine::SceneTemplate>("effects/Buff_Fire")}}});
    }});
    BattleBench bench({.systems = systems});
    std::vector<Events::UnitSpawnRequestedEvent::Args> requests;
    for (int i = 0; i < 10; ++i) requests.push_back({.unitType = "Civilian", .spawnPoint = {static_cast<float>(2 * i), 0, 0}});
    const std::vector<EntityID> units = bench.PlaceMany(requests);
    ASSERT_EQ(units.size(), 10u);
    for (EntityID unit : units) bench.World().Set(unit, Components::BuffEffectComponent{.buffKey = "Fire"});
    bench.World().Set(units[0], Components::BuffEffectComponent{.buffKey = "Stun"});  // no particles of its own

    const hm::engine::ParticleSystem& fire = *bench.System<BuffEffectSystem>().Particles(0);
    const long long before = fire.TotalEmitted();
    bench.Step(60);  // frames of 1/60 s are longer than 0.1 / 10 s: one unit a frame
    EXPECT_EQ(fire.TotalEmitted() - before, 54);  // six rounds, the Stun unit's turns emit nothing
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Testing
