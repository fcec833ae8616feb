// Bullets on the bench: flight time and landing point, the zero-length shot, hits around the
// landing point, a shooter gone in flight, no template.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "battle/units/components/BulletAttackComponent.h"
#include "battle/units/rules/BulletSystems.h"
#include "tests/battle/units/rules/CombatTestKit.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Testing {
namespace {

using Components::BulletAttackComponent;

// A speed of 20 covers the flight test's 10 units in half a second. The other two shooters are
// copies that differ only in the fields set after the copy, so a different result comes from
// those.
std::vector<Units::UnitDef> Rows() {
    Units::UnitDef gunner = CombatRow("Gunner", "human");
    gunner.baseDamage = 5;
    gunner.attackType = Units::AttackType::Range;
    gunner.bulletSpeed = 20;
    gunner.bulletAttackEffectPrefab = "effects/Bullet";
    Units::UnitDef grenadier = gunner;
    grenadier.key = "Grenadier";
    // Radius around the landing point: from (6, 0) the walkers at z 0 and 1 are within 2, the one
    // at z 4 is not.
    grenadier.bulletRange = 2;
    grenadier.baseCritDamageProbability = 50;
    Units::UnitDef unarmed = gunner;
    unarmed.key = "Unarmed";
    unarmed.bulletAttackEffectPrefab = "";
    return {gunner, grenadier, unarmed, CombatRow("Walker", "zombie")};
}

class BulletSystems : public ::testing::Test {
protected:
    // Only raises the event; the caller steps, and after two Steps the bullet exists. This way
    // several shots can share one batch, or a shooter can be removed in between. The position is
    // the point to land on.
    void Shoot(EntityID shooter, EntityID target, glm::vec3 at) {
        bench.EventSet().bulletAttackRequested.NextFrame(
            {.attackerEntityID = shooter, .targetEntityID = target, .position = at});
    }
    size_t Bullets() { return bench.World().With<BulletAttackComponent>().Build().Count(); }

    // No system list is given, so the bench runs its default set instead of the rules-only one.
    BattleBench bench{{.extraUnitRows = Rows()}};
};

TEST_F(BulletSystems, TenUnitsAtTwentyLandAfterHalfASecondAtTheAimedPoint) {
    const EntityID gunner = bench.Place("Gunner", {0, 0, 0});
    const EntityID target = bench.Place("Walker", {10, 0, 0});
    // Bullets start one unit above the shooter's position. Aiming from that same height makes the
    // flight exactly 10 units long, so 10 / 20 = 0.5 s.
    const glm::vec3 start = bench.Get<TransformComponent>(gunner).position + glm::vec3(0, 1, 0);
    const glm::vec3 aim = start + glm::vec3(10, 0, 0);
    Shoot(gunner, target, aim);
    bench.Step(2);
    ASSERT_EQ(Bullets(), 1u);

    int frames = 1;  // the bullet's first frame has passed
    ASSERT_TRUE(StepUntil(bench, 60, [&] {
        // StepUntil calls the predicate once after each Step, so counting here counts frames.
        ++frames;
        return !Batch(bench.EventSet().bulletAttacked).empty();
    }));
    EXPECT_NEAR(frames * BattleBench::kFrameTime, 0.5f, 2 * BattleBench::kFrameTime);
    // The attack is raised in the same frame as bulletAttacked; one more Step and this batch would
    // be gone.
    const auto attacks = Batch(bench.EventSet().attacked);
    ASSERT_EQ(attacks.size(), 1u);
    EXPECT_EQ(attacks[0].attackerEntityID, gunner);
    EXPECT_EQ(attacks[0].targetEntityID, target);
    EXPECT_EQ(attacks[0].attackType, Units::AttackType::Range);
    EXPECT_FALSE(attacks[0].splash);
    // The physics moves it in 0.02 s steps: within one step of the aimed point.
    EXPECT_LT(glm::length(attacks[0].position - aim), 20.0f * 0.02f + 1e-3f);
    EXPECT_EQ(Bullets(), 0u);
}

TEST_F(BulletSystems, AZeroLengthShotLandsAtOnce) {
    const EntityID gunner = bench.Place("Gunner", {0, 0, 0});
    const EntityID target = bench.Place("Walker", {1, 0, 0});
    // Aims at the bullet's own starting point, so distance and direction are both zero.
    Shoot(gunner, target, bench.Get<TransformComponent>(gunner).position + glm::vec3(0, 1, 0));
    // The two Steps that otherwise only launch a bullet already include the landing here.
    bench.Step(2);
    const auto attacks = Batch(bench.EventSet().attacked);
    ASSERT_EQ(attacks.size(), 1u);
    // Normalizing a zero-length direction would give NaN, which would spread into the position.
    EXPECT_TRUE(std::isfinite(attacks[0].position.x) && std::isfinite(attacks[0].position.z));
    EXPECT_EQ(Bullets(), 0u);
}

TEST_F(BulletSystems, ABulletRangeHitsEveryEnemyAroundTheLandingPointOnly) {
    const EntityID grenadier = bench.Place("Grenadier", {0, 0, 0});
    const EntityID a = bench.Place("Walker", {6, 0, 0});
    const EntityID b = bench.Place("Walker", {6, 0, 1});
    bench.Place("Walker", {6, 0, 4});
    bench.Step(2);  // the grid has seen them
    // No target is named, so both hits can only come from the search around the landing point.
    Shoot(grenadier, EntityID::Invalid(), {6, 1, 0});
    ASSERT_TRUE(StepUntil(bench, 60, [&] { return !Batch(bench.EventSet().bulletAttacked).empty(); }));
    std::vector<EntityID> hit;
    for (const auto& attack : Batch(bench.EventSet().attacked)) {
        hit.push_back(attack.targetEntityID);
        EXPECT_FALSE(attack.splash);
    }
    EXPECT_THAT(hit, ::testing::UnorderedElementsAre(a, b));
}

TEST_F(BulletSystems, AShooterGoneInFlightLandsWithoutAttackAndNoTemplateNoBullet) {
    const EntityID gunner = bench.Place("Gunner", {0, 0, 0});
    const EntityID unarmed = bench.Place("Unarmed", {0, 0, 3});
    const EntityID target = bench.Place("Walker", {8, 0, 0});
    Shoot(gunner, target, {8, 1, 0});
    Shoot(unarmed, target, {8, 1, 0});
    bench.Step(2);
    // Two shots were requested and one bullet flies: the unarmed shooter's request produces none.
    ASSERT_EQ(Bullets(), 1u);
    bench.Remove(gunner);
    ASSERT_TRUE(StepUntil(bench, 60, [&] { return !Batch(bench.EventSet().bulletAttacked).empty(); }));
    // The landing is still announced with the removed gunner's ID, so whoever reads bulletAttacked
    // must expect an attacker that no longer exists. No attack follows, and the bullet is cleared
    // away as usual.
    EXPECT_EQ(Batch(bench.EventSet().bulletAttacked)[0].attackerEntityID, gunner);
    EXPECT_TRUE(Batch(bench.EventSet().attacked).empty());
    EXPECT_EQ(Bullets(), 0u);
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Testing
