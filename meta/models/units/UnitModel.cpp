/*
 * Computes the working numbers of one unit type from its table row. Most getters take a base value
 * from the row (or 0 where the row has none), combine it with the boosts registered under the
 * model's index, and hand that calculation as a lambda to the `Get` of a member kept for that
 * value. The resist and return views follow the same path, borrowing the index and row of the
 * model they belong to. The two saved flags skip it: they read and write the saved variables the
 * row points to, so a change made here is seen through every copy of the row.
 */
#include "meta/models/units/UnitModel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "boosts/FloatBoost.h"
#include "boosts/markers/BoostMarkers.h"
#include "meta/models/BoostSteps.h"
#include "platform/core/Log.h"

namespace BWK::Hollowmere::ECS::Code::Units {

namespace {

using Boosts::FloatBoost;
using namespace Components;
using Models::Additive;
using Models::AdditiveThenPercent;
using Models::BigAdditive;
using Skerrow::Numeric::BigDouble;

// C++ leaves a float-to-int cast out of range undefined: saturate, and NaN counts as 0.
std::int32_t TruncateToInt(float value) {
    // This test has to be explicit: comparisons with NaN are false, so NaN would slip past both
    // bounds below and reach the undefined cast.
    if (std::isnan(value)) return 0;
    // The bound is 2^31, which a float holds exactly; the int maximum, 2147483647, has no exact
    // float and would round up to it. The next float below is 2147483520, which still fits, so
    // `>=` catches precisely the values that do not.
    if (value >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
    // -2^31 is itself the int minimum, so including it with `<=` gives the same answer the cast
    // would.
    if (value <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    // The fraction is dropped, not rounded: 2.9 gives 2 and -1.5 gives -1.
    return static_cast<std::int32_t>(value);  // toward zero
}

// Called by the setters when the row carries no saved variable. The write is dropped after the log
// entry, and the matching getter goes on answering false.
void ReportMissingSaved(const std::string& key, const char* field) {
    hm::core::Log::Error("UnitModel", "Unit '" + key + "' has no saved '" + std::string(field) +
                                          "' variable in its row; the value is not kept");
}

}  // namespace

// The row is copied, but its saved variables are shared pointers, so the copy still points at the
// same saved values as the table. The row's key becomes the model's key, and the index is what the
// boost lookups use.
UnitModel::UnitModel(hm::reactive::Lifetime lifetime, const UnitDef& row, std::int32_t index)
    : BaseModel(std::move(lifetime), row.key, index), def_(row) {}

// ---- Boosted ----

std::int32_t UnitModel::FeatureCount() const {
    // The count is an int in the row but is boosted as a float, then cut back to an int.
    // Fractional boosts therefore count only once they add up to a whole unit: a result of 3.75
    // gives 3.
    return featureCount_.Get(*this, kTypeName, "FeatureCount", [this] {
        return TruncateToInt(Additive<UnitFeatureCountBoostMarker>(Index(), static_cast<float>(def_.featureCount)));
    });
}

// No boost applies to the radius: the lambda returns the row's value as it is.
float UnitModel::FeatureRadius() const {
    return featureRadius_.Get(*this, kTypeName, "FeatureRadius", [this] { return def_.featureRadius; });
}

float UnitModel::FeatureProbability() const {
    return featureProbability_.Get(*this, kTypeName, "FeatureProbability", [this] {
        return Additive<UnitFeatureProbabilityBoostMarker>(Index(), def_.baseFeatureProbability);
    });
}

float UnitModel::FeatureValue() const {
    return featureValue_.Get(*this, kTypeName, "FeatureValue",
                             [this] { return Additive<UnitFeatureValueBoostMarker>(Index(), def_.featureValue); });
}

float UnitModel::FeatureTime() const {
    return featureTime_.Get(*this, kTypeName, "FeatureTime",
                            [this] { return Additive<UnitFeatureTimeBoostMarker>(Index(), def_.featureTime); });
}

float UnitModel::InitialShield() const {
    return initialShield_.Get(*this, kTypeName, "InitialShield",
                              [this] { return Additive<UnitInitialShieldBoostMarker>(Index(), def_.initialShield); });
}

// The order of the two markers matters: the additive one comes first, the percent one second.
// Health, regen, speed, attack rate and attack range follow the same pattern.
float UnitModel::Damage() const {
    return damage_.Get(*this, kTypeName, "Damage", [this] {
        return AdditiveThenPercent<UnitDamageAdditiveBoostMarker, UnitDamagePercentBoostMarker>(Index(), def_.baseDamage);
    });
}

float UnitModel::Health() const {
    return health_.Get(*this, kTypeName, "Health", [this] {
        return AdditiveThenPercent<UnitHealthAdditiveBoostMarker, UnitHealthPercentBoostMarker>(Index(), def_.baseHealth);
    });
}

float UnitModel::Regen() const {
    return regen_.Get(*this, kTypeName, "Regen", [this] {
        return AdditiveThenPercent<UnitRegenAdditiveBoostMarker, UnitRegenPercentBoostMarker>(Index(), def_.baseRegen);
    });
}

// The row has no base for this value, so it starts from 0 and comes from boosts alone.
float UnitModel::RegenByHealthMultiplier() const {
    return regenByHealthMultiplier_.Get(*this, kTypeName, "RegenByHealthMultiplier", [this] {
        return Additive<UnitRegenByHealthMultiplierAdditiveBoostMarker>(Index(), 0.0f);
    });
}

float UnitModel::Speed() const {
    return speed_.Get(*this, kTypeName, "Speed", [this] {
        return AdditiveThenPercent<UnitSpeedAdditiveBoostMarker, UnitSpeedPercentBoostMarker>(Index(), def_.baseSpeed);
    });
}

// Both the row's value and the result are seconds between attacks; only the step in between works
// with a rate. NaN in the base is tested separately because `std::max` returns its first argument
// when the comparison is false, and so would let NaN through.
float UnitModel::AttackSpeed() const {
    return attackSpeed_.Get(*this, kTypeName, "AttackSpeed", [this] {
        // The boosts act on the rate (attacks per second), so a faster attack shortens the
        // interval. A base of 0 would give an infinite rate and, through 0 x infinity, NaN;
        // a rate at or below 0 an infinite or negative interval: both are kept in bounds.
        const float base = std::isnan(def_.baseAttackSpeed) ? kMinAttackInterval
                                                            : std::max(def_.baseAttackSpeed, kMinAttackInterval);
        // For example, a base of 2 seconds is a rate of 0.5 attacks per second; if the boosts
        // raise that to 1, the interval falls to 1 second before clamping.
        const float rate = AdditiveThenPercent<UnitAttackSpeedAdditiveBoostMarker, UnitAttackSpeedPercentBoostMarker>(
            Index(), 1.0f / base);
        // Written as a negated comparison so that a NaN rate also ends here, along with zero and
        // negative ones.
        if (!(rate > 0.0f)) return kMaxAttackInterval;
        const float interval = 1.0f / rate;
        // An infinite rate gives an interval of 0, which is raised to the minimum; a tiny rate
        // gives a huge one, which is cut to the maximum.
        return std::isnan(interval) ? kMaxAttackInterval : std::clamp(interval, kMinAttackInterval, kMaxAttackInterval);
    });
}

float UnitModel::SplashDamage() const {
    return splashDamage_.Get(*this, kTypeName, "SplashDamage",
                             [this] { return Additive<UnitSplashDamageBoostMarker>(Index(), def_.splashDamage); });
}

float UnitModel::SplashProbability() const {
    return splashProbability_.Get(*this, kTypeName, "SplashProbability", [this] {
        return Additive<UnitSplashProbabilityBoostMarker>(Index(), def_.splashProbability);
    });
}

float UnitModel::AttackRange() const {
    return attackRange_.Get(*this, kTypeName, "AttackRange", [this] {
        return AdditiveThenPercent<UnitAttackRangeAdditiveBoostMarker, UnitAttackRangePercentBoostMarker>(
            Index(), def_.baseAttackRange);
    });
}

// Vision takes an additive boost only, while attack range also has a percent one. The two are
// worked out independently, and nothing here keeps attack range within vision.
float UnitModel::VisionRange() const {
    return visionRange_.Get(*this, kTypeName, "VisionRange",
                            [this] { return Additive<UnitVisionRangeAdditiveBoostMarker>(Index(), def_.visionRange); });
}

float UnitModel::DeathDamage() const {
    return deathDamage_.Get(*this, kTypeName, "DeathDamage", [this] {
        return Additive<UnitDeathDamageAdditiveBoostMarker>(Index(), def_.baseDeathDamage);
    });
}

// The boost result is added to the row's percent directly: 10 in the row and 5 from boosts give
// 15. The sum is not capped at 100.
float UnitModel::CritDamageProbability() const {
    return critDamageProbability_.Get(*this, kTypeName, "CritDamageProbability", [this] {
        return def_.baseCritDamageProbability + FloatBoost::GetResultValue<UnitCriticalDamageProbabilityBoostMarker>(Index());
    });
}

// Also a plain sum, in percent of extra damage: 50 in the row and 25 from boosts give 75, that is,
// three quarters more damage.
float UnitModel::CritDamageMultiplier() const {
    return critDamageMultiplier_.Get(*this, kTypeName, "CritDamageMultiplier", [this] {
        return def_.baseCritDamageMultiplier + FloatBoost::GetResultValue<UnitCriticalDamageMultiplierBoostMarker>(Index());
    });
}

float UnitModel::InitialBuffDuration() const {
    return initialBuffDuration_.Get(*this, kTypeName, "InitialBuffDuration", [this] {
        return Additive<UnitInitialBuffDurationBoostMarker>(Index(), def_.initialBuffDuration);
    });
}

float UnitModel::BuffOnSplashDamageDuration() const {
    return buffOnSplashDamageDuration_.Get(*this, kTypeName, "BuffOnSplashDamageDuration", [this] {
        return Additive<UnitBuffOnSplashDamageDurationBoostMarker>(Index(), def_.buffOnSplashDamageDuration);
    });
}

// Taken from the row unboosted, unlike the duration of the same buff.
float UnitModel::BuffOnSplashDamageProbability() const {
    return buffOnSplashDamageProbability_.Get(*this, kTypeName, "BuffOnSplashDamageProbability",
                                              [this] { return def_.buffOnSplashDamageProbability; });
}

float UnitModel::BuffOnDamageDuration() const {
    return buffOnDamageDuration_.Get(*this, kTypeName, "BuffOnDamageDuration", [this] {
        return Additive<UnitBuffOnDamageDurationBoostMarker>(Index(), def_.baseBuffOnDamageDuration);
    });
}

float UnitModel::BuffOnDamageProbability() const {
    return buffOnDamageProbability_.Get(*this, kTypeName, "BuffOnDamageProbability", [this] {
        return Additive<UnitBuffOnDamageProbabilityBoostMarker>(Index(), def_.baseBuffOnDamageProbability);
    });
}

float UnitModel::BuffOnDeathDamageDuration() const {
    return buffOnDeathDamageDuration_.Get(*this, kTypeName, "BuffOnDeathDamageDuration", [this] {
        return Additive<UnitBuffOnDeathDamageDurationBoostMarker>(Index(), def_.baseBuffOnDeathDamageDuration);
    });
}

float UnitModel::BuffOnDeathDamageProbability() const {
    return buffOnDeathDamageProbability_.Get(*this, kTypeName, "BuffOnDeathDamageProbability", [this] {
        return Additive<UnitBuffOnDeathDamageProbabilityBoostMarker>(Index(), def_.baseBuffOnDeathDamageProbability);
    });
}

float UnitModel::BuffSelfOnKillProbability() const {
    return buffSelfOnKillProbability_.Get(*this, kTypeName, "BuffSelfOnKillProbability", [this] {
        return Additive<UnitBuffSelfOnKillProbabilityBoostMarker>(Index(), def_.buffSelfOnKillProbability);
    });
}

float UnitModel::BuffAssociateDuration() const {
    return buffAssociateDuration_.Get(*this, kTypeName, "BuffAssociateDuration", [this] {
        return Additive<UnitBuffAssociateDurationBoostMarker>(Index(), def_.baseBuffAssociateDuration);
    });
}

float UnitModel::BuffAssociateRadius() const {
    return buffAssociateRadius_.Get(*this, kTypeName, "BuffAssociateRadius", [this] {
        return Additive<UnitBuffAssociateRadiusBoostMarker>(Index(), def_.baseBuffAssociateRadius);
    });
}

std::int32_t UnitModel::AutoSpawnCount() const {
    return autoSpawnCount_.Get(*this, kTypeName, "AutoSpawnCount", [this] {
        // Rounded to nearest, halves to even; saturated at the int range, NaN as 0.
        return BigAdditive<Core::Components::ZombieAutoSpawnCountAdditiveBoostComponent>(Index(), def_.baseAutoSpawnCount)
            .RoundToIntUnsafe();
    });
}

// The boost is applied while the time is still a BigDouble; the conversion to float comes last.
float UnitModel::AutoSpawnTime() const {
    return autoSpawnTime_.Get(*this, kTypeName, "AutoSpawnTime", [this] {
        return BigAdditive<Core::Components::ZombieAutoSpawnTimeAdditiveBoostComponent>(Index(), def_.baseAutoSpawnTime)
            .ToFloatUnsafe();
    });
}

float UnitModel::SpawnOnDeadProbability() const {
    return spawnOnDeadProbability_.Get(*this, kTypeName, "SpawnOnDeadProbability", [this] {
        return Additive<UnitSpawnOnDeadProbabilityBoostMarker>(Index(), def_.baseSpawnUnitOnDeadProbability);
    });
}

float UnitModel::DamageDodgeProbability() const {
    return damageDodgeProbability_.Get(*this, kTypeName, "DamageDodgeProbability", [this] {
        return Additive<UnitDamageDodgeProbabilityBoostMarker>(Index(), def_.baseDamageDodgeProbability);
    });
}

// Starts from 0, with no base in the row. It is separate from the fire resist in the view below,
// which starts from the row's `fireDamageResist`.
float UnitModel::FireBuffDurationResist() const {
    return fireBuffDurationResist_.Get(*this, kTypeName, "FireBuffDurationResist",
                                       [this] { return Additive<UnitFireBuffDurationResistBoostMarker>(Index(), 0.0f); });
}

// Comes from boosts alone; the row's `necromancer` flag is not consulted here.
float UnitModel::NecromancerProbability() const {
    return necromancerProbability_.Get(*this, kTypeName, "NecromancerProbability",
                                       [this] { return Additive<UnitNecromancerProbabilityBoostMarker>(Index(), 0.0f); });
}

// ---- Saved ----

bool UnitModel::Revealed() const { return def_.revealed ? def_.revealed->Value() : false; }

void UnitModel::SetRevealed(bool value) {
    // Without this check a row lacking the variable would dereference a null pointer. The getter
    // has its own check and answers false.
    if (!def_.revealed) return ReportMissingSaved(Key(), "revealed");
    def_.revealed->SetValue(value);
}

bool UnitModel::CanShowInStats() const { return def_.canShowInStats ? def_.canShowInStats->Value() : false; }

void UnitModel::SetCanShowInStats(bool value) {
    // Same rule as for `revealed`: a missing variable is logged and the value is dropped.
    if (!def_.canShowInStats) return ReportMissingSaved(Key(), "canShowInStats");
    def_.canShowInStats->SetValue(value);
}

// ---- Views ----

float UnitModel::UnitAttackResist::Melee() const {
    // The index is the owning model's, so the view sees the boosts of that unit type. Melee,
    // range, explosion and poison resist have no row field and start from 0.
    return melee_.Get(*this, kTypeName, "Melee",
                      [this] { return Additive<UnitMeleeAttackResistAdditiveBoostMarker>(model_.Index(), 0.0f); });
}

float UnitModel::UnitAttackResist::Range() const {
    return range_.Get(*this, kTypeName, "Range",
                      [this] { return Additive<UnitRangeAttackResistAdditiveBoostMarker>(model_.Index(), 0.0f); });
}

float UnitModel::UnitAttackResist::Explosion() const {
    return explosion_.Get(*this, kTypeName, "Explosion",
                          [this] { return Additive<UnitExplosionAttackResistAdditiveBoostMarker>(model_.Index(), 0.0f); });
}

float UnitModel::UnitAttackResist::Fire() const {
    return fire_.Get(*this, kTypeName, "Fire", [this] {
        // Fire and freeze are the two resists with a base in the row, in percent.
        return Additive<UnitFireAttackResistAdditiveBoostMarker>(model_.Index(), model_.def_.fireDamageResist);
    });
}

float UnitModel::UnitAttackResist::Poison() const {
    return poison_.Get(*this, kTypeName, "Poison",
                       [this] { return Additive<UnitPoisonAttackResistAdditiveBoostMarker>(model_.Index(), 0.0f); });
}

float UnitModel::UnitAttackResist::Freeze() const {
    return freeze_.Get(*this, kTypeName, "Freeze", [this] {
        return Additive<UnitFreezeAttackResistAdditiveBoostMarker>(model_.Index(), model_.def_.freezeDamageResist);
    });
}

// Returned damage starts from 0 for both melee and range; the row's `damageBackPercent` plays no
// part in it.
float UnitModel::UnitAttackReturn::Melee() const {
    return melee_.Get(*this, kTypeName, "Melee",
                      [this] { return Additive<UnitMeleeAttackReturnAdditiveBoostMarker>(model_.Index(), 0.0f); });
}

float UnitModel::UnitAttackReturn::Range() const {
    return range_.Get(*this, kTypeName, "Range",
                      [this] { return Additive<UnitRangeAttackReturnAdditiveBoostMarker>(model_.Index(), 0.0f); });
}

// Picks the return value for the type of the received attack, through the same getters as a direct
// call.
float UnitModel::UnitAttackReturn::operator[](Units::AttackType type) const {
    switch (type) {
        case Units::AttackType::Range:
            return Range();
        case Units::AttackType::Melee:
            return Melee();
        // Types other than range and melee, `Unknown` among them, return nothing. A new attack
        // type falls in here too until it gets its own case.
        default:
            return 0.0f;
    }
}

}  // namespace BWK::Hollowmere::ECS::Code::Units
