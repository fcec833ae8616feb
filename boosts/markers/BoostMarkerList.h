#pragma once
// The catalogue of boost markers, declared once. Each entry is
//
//   X(feature, Name, Kind, Rows, Rule, "reader", "writers")
//
// - feature: the marker's namespace BWK::Hollowmere::ECS::Code::<feature>::Components, beside
//   the models that read it;
// - Kind: Float, BigDouble or Bool (BoostKind), which fixes the marker's interface;
// - Rows: the row space of the boosts' `index` (BoostRows);
// - Rule: how the reader combines them (BoostReadRule);
// - reader: the model property or system that reads it;
// - writers: U upgrades, G gem upgrades, L locations, C zombie cards, K the champion, E champion
//   equipment, A advert-offer gates; "deck" counts only while the card is in the deck, "all"
//   registers every card at each zombie-category row, "fn" is a function of the unit's stat.
//
// BoostMarkers.h expands it into the marker types, their traits and the info table. Parameters
// with both an additive and a percent marker apply the additive one first.

// clang-format off
#define HM_BOOST_MARKERS(X) \
    X(Units, UnitDamageAdditiveBoostMarker, Float, Unit, Additive, "UnitModel Damage (add)", "U, C, C fn (spawned-on-death and summoned units), L, K, E") \
    X(Units, UnitDamagePercentBoostMarker, Float, Unit, Percent, "UnitModel Damage (pct)", "U, C all deck, E") \
    X(Units, UnitHealthAdditiveBoostMarker, Float, Unit, Additive, "UnitModel Health (add)", "U, C, C fn (spawned-on-death and summoned units), L, K, E") \
    X(Units, UnitHealthPercentBoostMarker, Float, Unit, Percent, "UnitModel Health (pct)", "U, C, E") \
    X(Units, UnitRegenAdditiveBoostMarker, Float, Unit, Additive, "UnitModel Regen (add)", "U, C") \
    X(Units, UnitRegenPercentBoostMarker, Float, Unit, Percent, "UnitModel Regen (pct)", "U") \
    X(Units, UnitSpeedAdditiveBoostMarker, Float, Unit, Additive, "UnitModel Speed (add)", "U, C, E") \
    X(Units, UnitSpeedPercentBoostMarker, Float, Unit, Percent, "UnitModel Speed (pct)", "U, C all deck, E") \
    X(Units, UnitAttackRangeAdditiveBoostMarker, Float, Unit, Additive, "UnitModel AttackRange (add)", "U, C") \
    X(Units, UnitAttackRangePercentBoostMarker, Float, Unit, Percent, "UnitModel AttackRange (pct)", "U") \
    X(Units, UnitAttackSpeedAdditiveBoostMarker, Float, Unit, Additive, "UnitModel AttackSpeed (add, applied to the reciprocal of the base)", "C") \
    X(Units, UnitAttackSpeedPercentBoostMarker, Float, Unit, Percent, "UnitModel AttackSpeed (pct, applied to the reciprocal; the result is inverted again)", "U, C, E") \
    X(Units, UnitCriticalDamageProbabilityBoostMarker, Float, Unit, BaseSum, "UnitModel CritDamageProbability (base+sum)", "U, C, E") \
    X(Units, UnitCriticalDamageMultiplierBoostMarker, Float, Unit, BaseSum, "UnitModel CritDamageMultiplier (base+sum)", "U, E") \
    X(Units, UnitDeathDamageAdditiveBoostMarker, Float, Unit, Additive, "UnitModel DeathDamage (add)", "U, C, C fn (percent of the unit's health), L") \
    X(Units, UnitVisionRangeAdditiveBoostMarker, Float, Unit, Additive, "UnitModel VisionRange (add)", "C") \
    X(Units, UnitRegenByHealthMultiplierAdditiveBoostMarker, Float, Unit, Additive, "UnitModel RegenByHealthMultiplier (add)", "C, C all deck") \
    X(Units, UnitInitialShieldBoostMarker, Float, Unit, Additive, "UnitModel InitialShield (add)", "C all deck") \
    X(Units, UnitNecromancerProbabilityBoostMarker, Float, Unit, Additive, "UnitModel NecromancerProbability (add)", "C, C all deck") \
    X(Units, UnitSpawnOnDeadProbabilityBoostMarker, Float, Unit, Additive, "UnitModel SpawnOnDeadProbability (add)", "U, C") \
    X(Units, UnitDamageDodgeProbabilityBoostMarker, Float, Unit, Additive, "UnitModel DamageDodgeProbability (add)", "C") \
    X(Units, UnitSplashProbabilityBoostMarker, Float, Unit, Additive, "UnitModel SplashProbability (add)", "C") \
    X(Units, UnitSplashDamageBoostMarker, Float, Unit, Additive, "UnitModel SplashDamage (add)", "C fn (percent of the unit's damage)") \
    X(Units, UnitFireBuffDurationResistBoostMarker, Float, Unit, Additive, "UnitModel FireBuffDurationResist (add)", "U") \
    X(Units, UnitInitialBuffDurationBoostMarker, Float, Unit, Additive, "UnitModel InitialBuffDuration (add)", "C") \
    X(Units, UnitBuffOnDamageProbabilityBoostMarker, Float, Unit, Additive, "UnitModel BuffOnDamageProbability (add)", "U") \
    X(Units, UnitBuffOnDamageDurationBoostMarker, Float, Unit, Additive, "UnitModel BuffOnDamageDuration (add)", "U, C") \
    X(Units, UnitBuffOnSplashDamageDurationBoostMarker, Float, Unit, Additive, "UnitModel BuffOnSplashDamageDuration (add)", "C") \
    X(Units, UnitBuffOnDeathDamageProbabilityBoostMarker, Float, Unit, Additive, "UnitModel BuffOnDeathDamageProbability (add)", "U") \
    X(Units, UnitBuffOnDeathDamageDurationBoostMarker, Float, Unit, Additive, "UnitModel BuffOnDeathDamageDuration (add)", "U, C") \
    X(Units, UnitBuffAssociateDurationBoostMarker, Float, Unit, Additive, "UnitModel BuffAssociateDuration (add)", "U, C") \
    X(Units, UnitBuffAssociateRadiusBoostMarker, Float, Unit, Additive, "UnitModel BuffAssociateRadius (add)", "U") \
    X(Units, UnitBuffSelfOnKillProbabilityBoostMarker, Float, Unit, Additive, "UnitModel BuffSelfOnKillProbability (add)", "C") \
    X(Units, UnitFeatureValueBoostMarker, Float, Unit, Additive, "UnitModel FeatureValue (add)", "C") \
    X(Units, UnitFeatureProbabilityBoostMarker, Float, Unit, Additive, "UnitModel FeatureProbability (add)", "C") \
    X(Units, UnitFeatureTimeBoostMarker, Float, Unit, Additive, "UnitModel FeatureTime (add)", "C") \
    X(Units, UnitFeatureCountBoostMarker, Float, Unit, Additive, "UnitModel FeatureCount (add)", "C") \
    X(Units, UnitMeleeAttackResistAdditiveBoostMarker, Float, Unit, Additive, "UnitAttackResist Melee of the unit model (add)", "C, C all deck") \
    X(Units, UnitRangeAttackResistAdditiveBoostMarker, Float, Unit, Additive, "UnitAttackResist Range of the unit model (add)", "C, C all deck") \
    X(Units, UnitExplosionAttackResistAdditiveBoostMarker, Float, Unit, Additive, "UnitAttackResist Explosion of the unit model (add)", "C") \
    X(Units, UnitFireAttackResistAdditiveBoostMarker, Float, Unit, Additive, "UnitAttackResist Fire of the unit model (add)", "U, C") \
    X(Units, UnitPoisonAttackResistAdditiveBoostMarker, Float, Unit, Additive, "UnitAttackResist Poison of the unit model (add)", "C") \
    X(Units, UnitFreezeAttackResistAdditiveBoostMarker, Float, Unit, Additive, "UnitAttackResist Freeze of the unit model (add)", "C") \
    X(Units, UnitMeleeAttackReturnAdditiveBoostMarker, Float, Unit, Additive, "UnitAttackReturn Melee of the unit model (add)", "C") \
    X(Units, UnitRangeAttackReturnAdditiveBoostMarker, Float, Unit, Additive, "UnitAttackReturn Range of the unit model (add)", "C") \
    X(Core, ZombieAutoSpawnCountAdditiveBoostComponent, BigDouble, Unit, Additive, "UnitModel AutoSpawnCount (add)", "U") \
    X(Core, ZombieAutoSpawnTimeAdditiveBoostComponent, BigDouble, Unit, Additive, "UnitModel AutoSpawnTime (add)", "U") \
    X(Units, MegaKnightDamagePercentBoostMarker, Float, None, None, "none", "none") \
    X(Units, UnitBuffDamagePerSecondAdditiveBoostMarker, Float, Buff, Additive, "UnitBuffModel CurrentDamagePerSecond (add)", "U, C fn (on-damage and initial buffs)") \
    X(Units, UnitBuffDamagePerSecondPercentBoostMarker, Float, Buff, Percent, "UnitBuffModel CurrentDamagePerSecond (pct)", "U") \
    X(Units, UnitBuffHealPerSecondAdditiveBoostMarker, Float, Buff, Additive, "UnitBuffModel CurrentHealPerSecond (add)", "U") \
    X(Units, UnitBuffHealPerSecondPercentBoostMarker, Float, Buff, Percent, "UnitBuffModel CurrentHealPerSecond (pct)", "U") \
    X(Units, UnitBuffUnitSpeedAdditiveBoostMarker, Float, Buff, Additive, "UnitBuffModel CurrentUnitSpeedPercent (add)", "U, C") \
    X(Units, UnitBuffUnitSpeedPercentBoostMarker, Float, Buff, Percent, "UnitBuffModel CurrentUnitSpeedPercent (pct)", "U") \
    X(Units, UnitBuffUnitAttackSpeedAdditiveBoostMarker, Float, Buff, Additive, "UnitBuffModel CurrentUnitAttackSpeedPercent (add)", "U, C deck") \
    X(Units, UnitBuffUnitAttackSpeedPercentBoostMarker, Float, Buff, Percent, "UnitBuffModel CurrentUnitAttackSpeedPercent (pct)", "U") \
    X(Units, UnitBuffUnitDamageAdditiveBoostMarker, Float, Buff, Additive, "UnitBuffModel CurrentUnitDamagePercent (add)", "U, C, C deck") \
    X(Units, UnitBuffUnitDamagePercentBoostMarker, Float, Buff, Percent, "UnitBuffModel CurrentUnitDamagePercent (pct)", "U") \
    X(Units, UnitBuffUnitHealthAdditiveBoostMarker, Float, Buff, Additive, "UnitBuffModel CurrentUnitHealthPercent (add)", "U, C") \
    X(Units, UnitBuffUnitHealthPercentBoostMarker, Float, Buff, Percent, "UnitBuffModel CurrentUnitHealthPercent (pct)", "none") \
    X(Units, UnitBuffDamageFrequencyAdditiveBoostMarker, Float, Buff, Additive, "UnitBuffModel CurrentDamageFrequency (add)", "U") \
    X(Units, UnitBuffDamageFrequencyPercentBoostMarker, Float, Buff, Percent, "UnitBuffModel CurrentDamageFrequency (pct)", "U") \
    X(Units, UnitBuffHealFrequencyAdditiveBoostMarker, Float, Buff, Additive, "UnitBuffModel CurrentHealFrequency (add)", "U") \
    X(Units, UnitBuffHealFrequencyPercentBoostMarker, Float, Buff, Percent, "UnitBuffModel CurrentHealFrequency (pct)", "U") \
    X(Units, UnitBuffVampireHealAdditiveBoostMarker, Float, Buff, Additive, "UnitBuffModel CurrentVampireHeal (add)", "none") \
    X(Units, UnitBuffHealPercentOnBuffAddedAdditiveBoostMarker, Float, Buff, Additive, "UnitBuffModel CurrentHealPercentOnBuffAdded (add)", "C") \
    X(Units, UnitBuffAllResistsAdditiveBoostMarker, Float, Buff, Additive, "UnitBuffModel CurrentAllResists (add)", "C deck") \
    X(Units, UnitBuffTakingExtraDamageAdditiveBoostMarker, Float, Buff, Additive, "UnitBuffModel CurrentTakingExtraDamagePercent (add)", "C") \
    X(Units, UnitBuffBloodRateAdditiveBoostMarker, Float, Buff, Additive, "UnitBuffModel BloodRate and CurrentBloodRate (add)", "C") \
    X(Units, UnitBuffBonerForDeathAdditiveBoostMarker, BigDouble, Buff, Additive, "UnitBuffModel CurrentBonesForDeath (add)", "none") \
    X(Currencies, CurrencyLimitAdditiveBoostMarker, BigDouble, Currency, Additive, "CurrencyModel Limit (add)", "U") \
    X(Currencies, CurrencyLimitPercentBoostMarker, BigDouble, Currency, Percent, "CurrencyModel Limit (pct)", "U, G") \
    X(Currencies, CurrencyRateAdditiveBoostMarker, BigDouble, Currency, Additive, "CurrencyModel Rate (add)", "U, C deck (the \"Energy\" row)") \
    X(Currencies, CurrencyRatePercentBoostMarker, BigDouble, Currency, Percent, "CurrencyModel Rate (pct)", "U, G, C deck (the \"Brains\" row)") \
    X(OfflineBank, OfflineRewardRatePercentBoostMarker, BigDouble, Bank, CachedPercent, "offline-bank compute system, accumulation rate (cached pct, count = number of bank rows)", "U") \
    X(OfflineBank, OfflineRewardLimitPercentBoostMarker, BigDouble, Bank, CachedPercent, "offline-bank compute system, limit (cached pct, count = number of bank rows)", "U") \
    X(Core, BoneCollectorCapacityAdditiveBoostComponent, BigDouble, Collector, CachedAdditive, "bone-collector compute system, capacity (cached add, count 1)", "U") \
    X(Core, BoneCollectorNonConsumableCountBoostComponent, Float, Collector, CachedAdditive, "bone-collector compute system, non-consumable count (cached add, count 1)", "U") \
    X(Core, BoneCollectorExtraBoneProbabilityBoostComponent, Float, Collector, CachedAdditive, "bone-collector compute system, extra-bone probability (cached add, count 1)", "U") \
    X(Chances, ChanceBoostMarker, Float, Chance, BaseSum, "ChanceModel ChanceValue (base+sum)", "U (rows \"Brains_Recover\" and \"Zombie_Become\")") \
    X(ZombieCollection, ZombieCardEnergyCostAdditiveBoostMarker, BigDouble, Card, Additive, "ZombieCardModel EnergyCost (add)", "G") \
    X(ZombieCollection, ZombieCardEnergyCostPercentBoostMarker, BigDouble, Card, Percent, "ZombieCardModel EnergyCost (pct)", "C all deck (at the row of each card whose unit is in the zombie category)") \
    X(AdOffers, AdOfferVisibleMultiplyBoostMarker, Bool, Offer, Gate, "advert-offer compute system, visibility (gate)", "A")
// clang-format on
