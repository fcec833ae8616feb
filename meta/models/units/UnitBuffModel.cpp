/*
 * Computes a buff's current values from its row's base values and the boosts registered at its row
 * index. Each getter passes its own ModelProperty a lambda holding the calculation, so the row
 * itself is never changed and each value is cached apart from the others. Most float values take
 * an additive and then a percent step; the rest, and the one BigDouble, take the additive step
 * only.
 */
#include "meta/models/units/UnitBuffModel.h"

#include "boosts/BigDoubleBoost.h"
#include "boosts/markers/BoostMarkers.h"
#include "meta/models/BoostSteps.h"

namespace BWK::Hollowmere::ECS::Code::Units {

namespace {

using Boosts::BigDoubleBoost;
using namespace Components;
using Models::Additive;
using Models::AdditiveThenPercent;

}  // namespace

// The order of the two steps matters: base 10 with +5 and +50 % gives (10 + 5) * 1.5 = 22.5,
// whereas percent first would give 20.
float UnitBuffModel::CurrentDamagePerSecond() const {
    return damagePerSecond_.Get(*this, kTypeName, "CurrentDamagePerSecond", [this] {
        return AdditiveThenPercent<UnitBuffDamagePerSecondAdditiveBoostMarker, UnitBuffDamagePerSecondPercentBoostMarker>(
            Index(), def_.baseDamagePerSecond);
    });
}

float UnitBuffModel::CurrentHealPerSecond() const {
    return healPerSecond_.Get(*this, kTypeName, "CurrentHealPerSecond", [this] {
        return AdditiveThenPercent<UnitBuffHealPerSecondAdditiveBoostMarker, UnitBuffHealPerSecondPercentBoostMarker>(
            Index(), def_.baseHealPerSecond);
    });
}

// A slowing buff has a negative base, so a positive additive boost weakens it while a positive
// percent boost deepens what is left: -20 with +5 is -15, and +50 % then makes it -22.5.
float UnitBuffModel::CurrentUnitSpeedPercent() const {
    return unitSpeedPercent_.Get(*this, kTypeName, "CurrentUnitSpeedPercent", [this] {
        return AdditiveThenPercent<UnitBuffUnitSpeedAdditiveBoostMarker, UnitBuffUnitSpeedPercentBoostMarker>(
            Index(), def_.baseUnitSpeedPercent);
    });
}

float UnitBuffModel::CurrentUnitDamagePercent() const {
    return unitDamagePercent_.Get(*this, kTypeName, "CurrentUnitDamagePercent", [this] {
        return AdditiveThenPercent<UnitBuffUnitDamageAdditiveBoostMarker, UnitBuffUnitDamagePercentBoostMarker>(
            Index(), def_.baseUnitDamagePercent);
    });
}

float UnitBuffModel::CurrentUnitHealthPercent() const {
    return unitHealthPercent_.Get(*this, kTypeName, "CurrentUnitHealthPercent", [this] {
        return AdditiveThenPercent<UnitBuffUnitHealthAdditiveBoostMarker, UnitBuffUnitHealthPercentBoostMarker>(
            Index(), def_.baseUnitHealthPercent);
    });
}

float UnitBuffModel::CurrentUnitAttackSpeedPercent() const {
    return unitAttackSpeedPercent_.Get(*this, kTypeName, "CurrentUnitAttackSpeedPercent", [this] {
        return AdditiveThenPercent<UnitBuffUnitAttackSpeedAdditiveBoostMarker, UnitBuffUnitAttackSpeedPercentBoostMarker>(
            Index(), def_.baseUnitAttackSpeedPercent);
    });
}

// The value is an interval, so a positive boost makes ticks rarer: 1000 ms with +50 % becomes 1500
// ms. A base of 0, meaning no ticks, stays 0 under percent boosts alone, but an additive boost
// gives it an interval.
float UnitBuffModel::CurrentDamageFrequency() const {
    return damageFrequency_.Get(*this, kTypeName, "CurrentDamageFrequency", [this] {
        return AdditiveThenPercent<UnitBuffDamageFrequencyAdditiveBoostMarker, UnitBuffDamageFrequencyPercentBoostMarker>(
            Index(), def_.baseDamageFrequency);
    });
}

// Boosted by its own markers, apart from those of CurrentHealPerSecond, so a change of the
// interval leaves the rate as it is.
float UnitBuffModel::CurrentHealFrequency() const {
    return healFrequency_.Get(*this, kTypeName, "CurrentHealFrequency", [this] {
        return AdditiveThenPercent<UnitBuffHealFrequencyAdditiveBoostMarker, UnitBuffHealFrequencyPercentBoostMarker>(
            Index(), def_.baseHealFrequency);
    });
}

// There is no percent step here: base 10 with +5 gives 15.
float UnitBuffModel::CurrentVampireHeal() const {
    return vampireHeal_.Get(*this, kTypeName, "CurrentVampireHeal", [this] {
        return Additive<UnitBuffVampireHealAdditiveBoostMarker>(Index(), def_.baseVampireHeal);
    });
}

// Uses the same marker and base field as CurrentBloodRate but a separate cached property, so a
// change to the formula has to be made in both.
float UnitBuffModel::BloodRate() const {
    return bloodRate_.Get(*this, kTypeName, "BloodRate",
                          [this] { return Additive<UnitBuffBloodRateAdditiveBoostMarker>(Index(), def_.baseBloodRate); });
}

float UnitBuffModel::CurrentAllResists() const {
    return allResists_.Get(*this, kTypeName, "CurrentAllResists", [this] {
        return Additive<UnitBuffAllResistsAdditiveBoostMarker>(Index(), def_.baseAllResists);
    });
}

float UnitBuffModel::CurrentTakingExtraDamagePercent() const {
    return takingExtraDamagePercent_.Get(*this, kTypeName, "CurrentTakingExtraDamagePercent", [this] {
        return Additive<UnitBuffTakingExtraDamageAdditiveBoostMarker>(Index(), def_.baseTakingExtraDamagePercent);
    });
}

float UnitBuffModel::CurrentBloodRate() const {
    return currentBloodRate_.Get(*this, kTypeName, "CurrentBloodRate",
                                 [this] { return Additive<UnitBuffBloodRateAdditiveBoostMarker>(Index(), def_.baseBloodRate); });
}

float UnitBuffModel::CurrentHealPercentOnBuffAdded() const {
    return healPercentOnBuffAdded_.Get(*this, kTypeName, "CurrentHealPercentOnBuffAdded", [this] {
        return Additive<UnitBuffHealPercentOnBuffAddedAdditiveBoostMarker>(Index(), def_.baseHealPercentOnBuffAdded);
    });
}

// ApplyAdditive changes its argument in place, so it works on a copy; def_ is const and has to
// keep the base value for the next computation.
UnitBuffModel::BigDouble UnitBuffModel::CurrentBonesForDeath() const {
    return bonesForDeath_.Get(*this, kTypeName, "CurrentBonesForDeath", [this] {
        BigDouble value = def_.baseBonesForDeath;
        BigDoubleBoost::ApplyAdditive<UnitBuffBonerForDeathAdditiveBoostMarker>(Index(), value);
        return value;
    });
}

}  // namespace BWK::Hollowmere::ECS::Code::Units
