// The speed factors of the dynamic walk and attack animations, kept finite for rows the game
// does not expect (a base speed or attack interval of 0, an interval a buff made negative).
#include "battle/units/states/AnimationFsmExtensions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "meta/models/units/UnitsModel.h"
#include "tests/battle/support/BattleBench.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Testing {
namespace {

using Components::UnitComponent;
using Systems::Units::AnimationFsmExtensions;

Units::UnitDef Row(const char* key, float baseSpeed, float baseAttackSpeed, float walkUp, float attackUp) {
    Units::UnitDef row;
    row.key = key;
    row.category = "zombie";
    row.behaviour = "zombie";
    row.prefab = "units/Zombie";
    row.baseHealth = 10;
    row.baseSpeed = baseSpeed;
    row.baseAttackSpeed = baseAttackSpeed;
    row.walkAnimationSpeedUpPercent = walkUp;
    row.attackAnimationSpeedUpPercent = attackUp;
    return row;
}

TEST(AnimationSpeedFactors, FollowSpeedAndIntervalAndStayFinite) {
    BattleBench bench({.systems = BattleBench::CoreSystems(),
                       .extraUnitRows = {Row("Plain", 2, 1, 0, 0), Row("Quick", 2, 1, 20, 50), Row("Still", 0, 0, 0, 0)}});
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* key;
        float speed, attackSpeed;
        float walk, attack;
    };
    const Case cases[] = {
        {"Plain", 2, 1, 1, 1},          // at its base: its own speed
        {"Quick", 2, 0.5f, 1.2f, 3},    // +20 % walk; twice as often, +50 %
        {"Plain", 3, 2, 1.5f, 0.5f},
        {"Still", 2, 1, 1, 0},          // base speed 0 gives no finite factor; base interval 0 gives 0
        {"Plain", 2, 0, 1, 1},          // an interval of 0: no finite factor
        {"Plain", 2, -1, 1, 0},         // a negative interval would play backwards: held
        {"Plain", 2, inf, 1, 0},        // never attacks: held
    };
    for (const Case& c : cases) {
        UnitComponent unit;
        unit.model = &bench.UnitTypes().Get(c.key);
        unit.parameters.speed = c.speed;
        unit.parameters.attackSpeed = c.attackSpeed;
        EXPECT_FLOAT_EQ(AnimationFsmExtensions::WalkSpeedFactor(unit), c.walk) << c.key << " " << c.speed;
        EXPECT_FLOAT_EQ(AnimationFsmExtensions::AttackSpeedFactor(unit), c.attack) << c.key << " " << c.attackSpeed;
    }
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Testing
