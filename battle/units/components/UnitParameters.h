#pragma once
// A unit's effective combat parameters and the buff modifiers they are built from. The
// parameter computation (UnitComputeSystem) rebuilds `UnitComponent::parameters` every frame:
//
//   Add(Multiply(FromUnitModel(model), buffParametersMultiplier), buffParametersAdditive)
//
// Percents are plain percents (25 = +25 %). Every operation is pure. Nothing guards a model
// attack interval of 0 or an attack-speed percent of -100 or below: the results are what float
// arithmetic gives (the unit model already keeps its own interval finite and positive).

#include "meta/models/units/AttackType.h"

namespace BWK::Hollowmere::ECS::Code::Units {
class UnitModel;
class UnitBuffModel;
}  // namespace BWK::Hollowmere::ECS::Code::Units

namespace BWK::Hollowmere::ECS::Code::Simulation::Components {

// Resist per kind of attack, in percent (100 = the whole damage of that kind is resisted).
// Values outside 0..100 are kept; the damage rules clamp them where used.
struct AttackResists {
    float melee = 0.0f;
    float range = 0.0f;
    float explosion = 0.0f;
    float fire = 0.0f;
    float poison = 0.0f;
    float freeze = 0.0f;

    // The resist of that kind; 0 for Unknown, DamageBack and any other value.
    float operator[](Units::AttackType attackType) const;
};

struct UnitParameters {
    // Combined percent modifiers of a unit's active buffs.
    struct Multiplier {
        float damagePercent = 0.0f;
        float healthPercent = 0.0f;  // applied to health by the buffs, not here
        float speedPercent = 0.0f;
        float attackSpeedPercent = 0.0f;
        float bloodRatePercent = 0.0f;

        static Multiplier FromUnitBuff(const Units::UnitBuffModel& buff);
        // Field by field: bonuses add up; a penalty is never added to anything, the strongest
        // penalty of the two wins and cancels any bonus (+20 with -30 gives -30).
        static Multiplier Combine(const Multiplier& a, const Multiplier& b);
    };

    // Combined additive modifiers of a unit's active buffs.
    struct Additive {
        float allResists = 0.0f;  // percent added to each of the six resists
        float takingExtraDamagePercent = 0.0f;

        static Additive FromUnitBuff(const Units::UnitBuffModel& buff);
        // `allResists` always adds up; `takingExtraDamagePercent` by the rule of Multiplier::Combine.
        static Additive Combine(const Additive& a, const Additive& b);
    };

    float damage = 0.0f;                    // of one attack
    float speed = 0.0f;                     // world units per second
    float attackSpeed = 0.0f;               // seconds between two attacks
    float attackSpeedFirst = 0.0f;          // seconds before the first attack
    float attackRange = 0.0f;               // world units
    float visionRange = 0.0f;               // world units
    float bloodRate = 0.0f;                 // factor on the blood this unit's damage yields (1 before buffs)
    float takingExtraDamagePercent = 0.0f;  // percent of extra damage taken (0 before buffs)
    AttackResists attackResist{};

    // The model's boosted values: bloodRate 1, takingExtraDamagePercent 0.
    static UnitParameters FromUnitModel(const Units::UnitModel& model);
    // damage, speed and bloodRate times (1 + percent / 100); the attack interval divided by
    // (1 + attackSpeedPercent / 100); every other field copied.
    static UnitParameters Multiply(const UnitParameters& parameters, const Multiplier& multiplier);
    // takingExtraDamagePercent and each resist raised by the additive's values.
    static UnitParameters Add(const UnitParameters& parameters, const Additive& additive);
};

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Components
