// A whole fight on the bench field: 20 zombies against 10 civilians. The zombies' attack states
// are not on this branch, so the test announces their attacks itself, as the attack state would:
// each zombie, once per attack interval, attacks the nearest civilian still alive. Everything
// after the announcement (damage, kills, blood, brains, the currency adds) is the battle's own.
#include <gtest/gtest.h>

#include <limits>

#include "meta/economy/CurrenciesModel.h"
#include "tests/battle/units/rules/CombatTestKit.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Testing {
namespace {

using Markers::UnitDeadMarker;
using Skerrow::Numeric::BigDouble;

TEST(CombatFight, TwentyZombiesKillTenCiviliansAndTheBloodAndBrainsAreCredited) {
    BattleBench bench;
    std::vector<BattleBench::SpawnArgs> requests;
    for (int i = 0; i < 20; ++i)
        requests.push_back({.unitType = "Zombie", .spawnPoint = {static_cast<float>(i % 10) * 1.5f - 7.0f, 0, -3.0f - (i / 10) * 1.5f}});
    for (int i = 0; i < 10; ++i)
        requests.push_back({.unitType = "Civilian", .spawnPoint = {static_cast<float>(i) * 1.5f - 7.0f, 0, 2.0f}});
    const std::vector<EntityID> ids = bench.PlaceMany(requests);
    ASSERT_EQ(ids.size(), 30u);
    const std::vector<EntityID> zombies(ids.begin(), ids.begin() + 20);
    const std::vector<EntityID> civilians(ids.begin() + 20, ids.end());
    Currencies::CurrenciesModel& currencies = *bench.Economy().currencies;
    const BigDouble bloodBefore = currencies.Get("Blood").Amount();
    const BigDouble brainsBefore = currencies.Get("Brains").Amount();
    float civilianHealth = 0;
    for (EntityID civilian : civilians) civilianHealth += bench.Get<HealthComponent>(civilian).maxHealth;

    std::vector<float> nextAttack(zombies.size(), 0.0f);
    float time = 0;
    auto alive = [&](EntityID id) { return bench.IsAlive(id) && !bench.World().Has<UnitDeadMarker>(id); };
    auto allDead = [&] {
        for (EntityID civilian : civilians)
            if (alive(civilian)) return false;
        return true;
    };
    for (int frame = 0; frame < 60 * 30 && !allDead(); ++frame) {
        for (size_t z = 0; z < zombies.size(); ++z) {
            if (!alive(zombies[z]) || time < nextAttack[z]) continue;
            const glm::vec3 at = bench.Get<TransformComponent>(zombies[z]).position;
            EntityID nearest = EntityID::Invalid();
            float best = std::numeric_limits<float>::max();
            for (EntityID civilian : civilians) {
                if (!alive(civilian)) continue;
                const float d = glm::length(bench.Get<TransformComponent>(civilian).position - at);
                if (d < best) best = d, nearest = civilian;
            }
            bench.EventSet().attacked.NextFrame({.attackerEntityID = zombies[z], .targetEntityID = nearest});
            nextAttack[z] = time + bench.Get<UnitComponent>(zombies[z]).parameters.attackSpeed;
        }
        bench.Step();
        time += BattleBench::kFrameTime;
    }
    ASSERT_TRUE(allDead()) << "the fight did not end in 30 s";
    for (EntityID zombie : zombies) EXPECT_TRUE(alive(zombie));
    bench.Step(4);  // the last kill's rewards reach the currencies

    // Every point of civilian health paid blood once; every civilian its brains once.
    const BigDouble blood = currencies.Get("Blood").Amount() - bloodBefore;
    const BigDouble brains = currencies.Get("Brains").Amount() - brainsBefore;
    EXPECT_NEAR(blood.ToDoubleUnsafe(), (currencies.Get("Blood").Rate() * BigDouble(civilianHealth)).ToDoubleUnsafe(), 1e-3);
    EXPECT_NEAR(brains.ToDoubleUnsafe(), (currencies.Get("Brains").Rate() * BigDouble(10)).ToDoubleUnsafe(), 1e-6);
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Testing
