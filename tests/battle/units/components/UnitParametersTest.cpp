// The parameter records: how buff modifiers combine and how they change a unit's parameters.
#include <gtest/gtest.h>

#include <limits>

#include "battle/units/components/UnitParameters.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Components {
namespace {

using Units::AttackType;
using Multiplier = UnitParameters::Multiplier;
using Additive = UnitParameters::Additive;

// One row drives five fields at once, so a and b stand for the same percentage in each of them.
struct CombineCase {
    const char* what;
    float a, b, combined;
};

// Bonuses add up; the stronger penalty wins and cancels any bonus.
const CombineCase kCombineCases[] = {
    {"a bonus and a stronger penalty", 20, -30, -30},
    {"two penalties", -10, -30, -30},
    {"two bonuses", 10, 20, 30},
    {"a penalty and a bonus, in either order", -30, 20, -30},
    {"nothing with a bonus", 0, 15, 15},
    {"nothing with a penalty", 0, -5, -5},
};

TEST(UnitParameters, MultiplierFieldsCombineByTheBonusAndPenaltyRule) {
    for (const CombineCase& c : kCombineCases) {
        // Both records carry one value in their five fields, so a field that follows another rule
        // fails its row. Two fields swapped with each other would still pass here.
        const Multiplier a{c.a, c.a, c.a, c.a, c.a};
        const Multiplier b{c.b, c.b, c.b, c.b, c.b};
        const Multiplier m = Multiplier::Combine(a, b);
        // The fields are listed by hand: a field added to Multiplier goes unchecked until it is
        // named here and given a value in a and b. Exact comparison works because these whole
        // numbers have exact float forms.
        for (float field : {m.damagePercent, m.healthPercent, m.speedPercent, m.attackSpeedPercent, m.bloodRatePercent})
            EXPECT_EQ(field, c.combined) << c.what;
    }
}

TEST(UnitParameters, AdditiveResistsAlwaysAddUpWhileExtraDamageFollowsThePenaltyRule) {
    // The two fields take different rules from the same pair of records: the resists give 10 - 5 =
    // 5, while the extra damage gives -30 and not 20 - 30 = -10.
    const Additive combined = Additive::Combine({.allResists = 10, .takingExtraDamagePercent = 20},
                                                {.allResists = -5, .takingExtraDamagePercent = -30});
    EXPECT_EQ(combined.allResists, 5);
    EXPECT_EQ(combined.takingExtraDamagePercent, -30);
    // Two negative resists tell the rules apart: the sum is -25, where the penalty rule would keep
    // only -15.
    EXPECT_EQ(Additive::Combine({.allResists = -10, .takingExtraDamagePercent = 10},
                                {.allResists = -15, .takingExtraDamagePercent = 5})
                  .allResists,
              -25);
}

// The scaled parameters start above zero, because a percentage of zero would hide a missing
// multiplication.
UnitParameters Base() {
    return UnitParameters{.damage = 10,
                          .speed = 2,
                          .attackSpeed = 1,
                          .attackSpeedFirst = 0.4f,
                          .attackRange = 1.2f,
                          .visionRange = 10,
                          .bloodRate = 1,
                          .takingExtraDamagePercent = 0,
                          .attackResist = {.melee = 5, .range = 0, .explosion = 0, .fire = 20, .poison = 0, .freeze = 0}};
}

TEST(UnitParameters, MultiplyScalesDamageSpeedAttackRateAndBloodOnly) {
    const UnitParameters faster = UnitParameters::Multiply(
        Base(), {.damagePercent = 25, .healthPercent = 50, .speedPercent = -30, .attackSpeedPercent = 100, .bloodRatePercent = 50});
    EXPECT_FLOAT_EQ(faster.damage, 12.5f);
    EXPECT_FLOAT_EQ(faster.speed, 1.4f);
    // Attack speed is stored as the time between attacks, so the bonus divides it: 1 / (1 +
    // 100/100) = 0.5. Damage, by contrast, is multiplied: 10 x 1.25 = 12.5.
    EXPECT_FLOAT_EQ(faster.attackSpeed, 0.5f) << "+100 % attack speed halves the time between attacks";
    EXPECT_FLOAT_EQ(faster.bloodRate, 1.5f);
    EXPECT_EQ(faster.attackSpeedFirst, 0.4f) << "the first attack ignores buffs";
    EXPECT_EQ(faster.attackRange, 1.2f);
    EXPECT_EQ(faster.visionRange, 10.0f);
    EXPECT_EQ(faster.attackResist.fire, 20.0f);

    EXPECT_FLOAT_EQ(UnitParameters::Multiply(Base(), {.attackSpeedPercent = -50}).attackSpeed, 2.0f)
        << "-50 % doubles it";
    // The divisor reaches 1 - 1 = 0 and the result is infinity. The comparison is exact because
    // EXPECT_FLOAT_EQ would also accept the largest finite float.
    EXPECT_EQ(UnitParameters::Multiply(Base(), {.attackSpeedPercent = -100}).attackSpeed,
              std::numeric_limits<float>::infinity())
        << "-100 % stops attacking while it lasts";
}

TEST(UnitParameters, AddRaisesEverySixResistsAndTheExtraDamage) {
    const UnitParameters added = UnitParameters::Add(Base(), {.allResists = 10, .takingExtraDamagePercent = 15});
    const AttackResists& r = added.attackResist;
    EXPECT_EQ(r.melee, 15);
    EXPECT_EQ(r.fire, 30);
    // The four resists that start at zero end at exactly the added 10, while melee and fire keep
    // their own 5 and 20 beneath it.
    for (float resist : {r.range, r.explosion, r.poison, r.freeze}) EXPECT_EQ(resist, 10);
    EXPECT_EQ(added.takingExtraDamagePercent, 15);
    EXPECT_EQ(added.damage, 10);
    EXPECT_EQ(added.attackSpeed, 1);
}

TEST(UnitParameters, ResistsAreReadByAttackTypeAndZeroForOtherTypes) {
    // Six different values, so that two types mapped to each other's field are caught.
    const AttackResists r{.melee = 1, .range = 2, .explosion = 3, .fire = 4, .poison = 5, .freeze = 6};
    EXPECT_EQ(r[AttackType::Melee], 1);
    EXPECT_EQ(r[AttackType::Range], 2);
    EXPECT_EQ(r[AttackType::Explosion], 3);
    EXPECT_EQ(r[AttackType::Fire], 4);
    EXPECT_EQ(r[AttackType::Poison], 5);
    EXPECT_EQ(r[AttackType::Freeze], 6);
    EXPECT_EQ(r[AttackType::Unknown], 0);
    EXPECT_EQ(r[AttackType::DamageBack], 0);
    // A value made by a cast must also end in the zero answer instead of reading some field.
    EXPECT_EQ(r[static_cast<AttackType>(7)], 0);
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Components
