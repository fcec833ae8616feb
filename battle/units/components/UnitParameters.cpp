/*
 * Works out a unit's effective combat parameters in stages. `FromUnitModel` takes the base values
 * from the unit's row, `FromUnitBuff` turns a buff into modifiers, `Combine` merges those, and
 * `Multiply` and `Add` apply the merged result to a copy. Those last two change different fields,
 * so their order does not matter. Nothing here keeps state between calls.
 */
#include "battle/units/components/UnitParameters.h"

#include <algorithm>

#include "meta/models/units/UnitBuffModel.h"
#include "meta/models/units/UnitModel.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Components {
namespace {

// Turns percent points into a fraction: a bonus of 25 becomes a factor of 1.25, so 40 damage
// becomes 50.
constexpr float kPercent = 0.01f;

// Bonuses add up; the stronger of two penalties replaces everything.
float CombinePercent(float a, float b) {
    // 20 and 30 give 50, 20 and -30 give -30, -10 and -30 give -30. Zero is neutral. A merged
    // value cannot be split again, since a penalty drops the bonuses; after a buff ends, merge the
    // remaining ones anew.
    const float smaller = std::min(a, b);
    return smaller < 0.0f ? smaller : a + b;
}

}  // namespace

float AttackResists::operator[](Units::AttackType attackType) const {
    switch (attackType) {
        case Units::AttackType::Melee: return melee;
        case Units::AttackType::Range: return range;
        case Units::AttackType::Explosion: return explosion;
        case Units::AttackType::Fire: return fire;
        case Units::AttackType::Poison: return poison;
        case Units::AttackType::Freeze: return freeze;
        // Types without a resist of their own, `Unknown` among them, count as unresisted.
        default: return 0.0f;
    }
}

UnitParameters::Multiplier UnitParameters::Multiplier::FromUnitBuff(const Units::UnitBuffModel& buff) {
    return Multiplier{.damagePercent = buff.CurrentUnitDamagePercent(),
                      .healthPercent = buff.CurrentUnitHealthPercent(),
                      .speedPercent = buff.CurrentUnitSpeedPercent(),
                      .attackSpeedPercent = buff.CurrentUnitAttackSpeedPercent(),
                      .bloodRatePercent = buff.CurrentBloodRate()};
}

UnitParameters::Multiplier UnitParameters::Multiplier::Combine(const Multiplier& a, const Multiplier& b) {
    return Multiplier{.damagePercent = CombinePercent(a.damagePercent, b.damagePercent),
                      .healthPercent = CombinePercent(a.healthPercent, b.healthPercent),
                      .speedPercent = CombinePercent(a.speedPercent, b.speedPercent),
                      .attackSpeedPercent = CombinePercent(a.attackSpeedPercent, b.attackSpeedPercent),
                      .bloodRatePercent = CombinePercent(a.bloodRatePercent, b.bloodRatePercent)};
}

UnitParameters::Additive UnitParameters::Additive::FromUnitBuff(const Units::UnitBuffModel& buff) {
    return Additive{.allResists = buff.CurrentAllResists(),
                    .takingExtraDamagePercent = buff.CurrentTakingExtraDamagePercent()};
}

UnitParameters::Additive UnitParameters::Additive::Combine(const Additive& a, const Additive& b) {
    // Resists are a plain sum, so 10 and -4 give 6, while extra damage follows the penalty rule:
    // 20 and -10 give -10.
    return Additive{.allResists = a.allResists + b.allResists,
                    .takingExtraDamagePercent = CombinePercent(a.takingExtraDamagePercent, b.takingExtraDamagePercent)};
}

UnitParameters UnitParameters::FromUnitModel(const Units::UnitModel& model) {
    const Units::UnitModel::UnitAttackResist& resist = model.AttackResist();
    // `bloodRate` starts at 1 because `Multiply` scales it and a zero would stay zero; the extra
    // damage starts at 0 because `Add` sums onto it.
    return UnitParameters{.damage = model.Damage(),
                          .speed = model.Speed(),
                          .attackSpeed = model.AttackSpeed(),
                          .attackSpeedFirst = model.AttackSpeedFirst(),
                          .attackRange = model.AttackRange(),
                          .visionRange = model.VisionRange(),
                          .bloodRate = 1.0f,
                          .takingExtraDamagePercent = 0.0f,
                          .attackResist = AttackResists{.melee = resist.Melee(),
                                                        .range = resist.Range(),
                                                        .explosion = resist.Explosion(),
                                                        .fire = resist.Fire(),
                                                        .poison = resist.Poison(),
                                                        .freeze = resist.Freeze()}};
}

UnitParameters UnitParameters::Multiply(const UnitParameters& parameters, const Multiplier& multiplier) {
    UnitParameters result = parameters;
    result.damage = parameters.damage * (1.0f + multiplier.damagePercent * kPercent);
    result.speed = parameters.speed * (1.0f + multiplier.speedPercent * kPercent);
    // `attackSpeed` is a time per attack, so the bonus scales its inverse, the rate: 2 with +100
    // percent gives 1, with -50 percent gives 4. `attackSpeedFirst` keeps its base value.
    result.attackSpeed = 1.0f / ((1.0f / parameters.attackSpeed) * (1.0f + multiplier.attackSpeedPercent * kPercent));
    result.bloodRate = parameters.bloodRate * (1.0f + multiplier.bloodRatePercent * kPercent);
    return result;
}

UnitParameters UnitParameters::Add(const UnitParameters& parameters, const Additive& additive) {
    UnitParameters result = parameters;
    result.takingExtraDamagePercent = parameters.takingExtraDamagePercent + additive.takingExtraDamagePercent;
    AttackResists& r = result.attackResist;
    // The pointers lead into `result`, so the copy changes and the input does not. Sums are not
    // clamped here. A new resist type needs an entry in this list, in `FromUnitModel` and in
    // `operator[]`.
    for (float* resist : {&r.melee, &r.range, &r.explosion, &r.fire, &r.poison, &r.freeze}) *resist += additive.allResists;
    return result;
}

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Components
