#pragma once
// The parameter a boost parameter row names (BoostParameterWidgets.h). The row shows the member
// name as its text key ("boost_key"), so the names are the row templates' vocabulary and never
// change; the values are numbered from 0 in declaration order.

#include <cstdint>
#include <string>

// X(name), in numbering order.
#define HM_BOOST_PARAMETER_TYPES(X)                                                                              \
    X(Damage) X(AreaDamage) X(Health) X(Speed) X(AttackSpeed) X(AttackRange) X(DeathDamage)                     \
    X(CritDamageProbability) X(CritDamageMultiplier) X(DamageDodgeProbability) X(SpawnOnDeathProbability)       \
    X(BuffOnDamageDuration) X(BuffOnDeathDamageDuration) X(BuffOnAttackDuration) X(PlagueDuration)              \
    X(BurningDuration) X(SlowdownDuration) X(HealingDuration) X(CurseDuration) X(Regen)                         \
    X(DeathDamageByHealthPercent) X(VisionRange) X(RangeDamageResist) X(ExplosionDamageResist)                  \
    X(InDeckRangeDamageResist) X(InDeckInitialShield) X(InDeckBrainsRatePercent)                               \
    X(InDeckRegenByHealthMultiplier) X(InDeckNecromancerProbability) X(InDeckSpeedPercent) X(InDeckMeleeResist) \
    X(InDeckDamagePercent) X(RegenByHealthMultiplier) X(SpawnedUnitOnDeadHealth) X(SpawnedUnitOnDeadDamage)     \
    X(SummonUitHealth) X(SummonUitDamage) X(AllResists) X(ReturnMeleeDamagePercent) X(ReturnRangeDamagePercent) \
    X(MeleeDamageResist) X(NecromancerProbability) X(HealthPercent) X(AttackSpeedPercent) X(InDeckEnergyRate)   \
    X(InDeckCostEnergyPercent) X(FeatureProbability) X(FeatureTime) X(FeatureCount) X(FeatureValue)             \
    X(SplashDamage) X(SplashProbability) X(BuffProbability) X(BuffDuration) X(BuffDamagePerSecond)              \
    X(BuffHealPerSecond) X(BuffSpeedPercent) X(BuffAttackSpeedPercent) X(BuffDamagePercent)                    \
    X(BuffHealthPercent) X(BuffVampireHeal) X(BuffBonesForDeath) X(BuffHealPercentOnBuffAdded) X(BuffAllResists) \
    X(BuffBloodRate) X(BuffTakingExtraDamagePercent)

namespace BWK::Hollowmere::UI::Code::Widgets {

enum class BoostParameterType : std::int32_t {
#define HM_BOOST_PARAMETER_ENUM(name) name,
    HM_BOOST_PARAMETER_TYPES(HM_BOOST_PARAMETER_ENUM)
#undef HM_BOOST_PARAMETER_ENUM
};

// The member name ("SummonUitHealth"); the number as text for a value without one.
std::string BoostParameterName(BoostParameterType type);

}  // namespace BWK::Hollowmere::UI::Code::Widgets
