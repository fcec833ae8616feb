#pragma once
// The model of one unit type: a copy of its row (UnitDef) and every question that spawning,
// the battle rules, effects, sounds and screens ask about the type.
//
// Boosted getters are computed values (ModelProperty.h) over the row and the boosts registered
// at the model's `Index()`: the row's base, plus the additive boosts, then, where the getter has
// a percent marker, value + value x sum x 0.01. They are cached until a boost registry or boost
// amount they read changes, so a warm read allocates nothing. Every other getter returns its
// row field unchanged. Names, markers and formulas:
//
//   FeatureCount         featureCount + UnitFeatureCountBoostMarker, truncated toward zero
//   FeatureRadius        featureRadius (no boost)
//   FeatureProbability / FeatureValue / FeatureTime / InitialShield      + their marker
//   Damage / Health / Regen / Speed / AttackRange    + additive, then percent marker
//   AttackSpeed          seconds between attacks: 1 / baseAttackSpeed, + additive, then percent
//                        marker, inverted again; kept within [kMinAttackInterval, kMaxAttackInterval]
//   AutoSpawnCount       baseAutoSpawnCount + big boosts, as single precision, rounded half to even
//   AutoSpawnTime        baseAutoSpawnTime + big boosts, as single precision
//   RegenByHealthMultiplier, FireBuffDurationResist, NecromancerProbability: 0 + their marker
//   AttackResist().X     row resist (fire, freeze) or 0, + its marker; AttackReturn() melee/range
//   ... and the other probabilities and durations, each + its one additive marker.
//
// No getter clamps what designers or boosts give, except where C++ would otherwise produce a
// non-finite interval or an out-of-range integer (AttackSpeed, FeatureCount, AutoSpawnCount).
// Main thread only. The model never moves (computed values capture it).

#include <cstdint>
#include <string>

#include "foundation/numeric/BigDouble.h"
#include "meta/models/BaseModel.h"
#include "meta/models/ModelProperty.h"
#include "meta/models/units/AttackType.h"
#include "meta/models/units/UnitDef.h"

namespace BWK::Hollowmere::ECS::Code::Units {

class UnitModel final : public Models::BaseModel {
public:
    using BigDouble = Skerrow::Numeric::BigDouble;
    static constexpr const char* kTypeName = "BWK.Hollowmere.ECS.Code.Units.UnitModel";

    // The attack interval never leaves these bounds (seconds): a base of 0 s attacks as fast as
    // the shortest interval allows, an attack-speed percent at or below -100 as slowly as the
    // longest (which no level lasts).
    static constexpr float kMinAttackInterval = 0.05f;
    static constexpr float kMaxAttackInterval = 3600.0f;

    // ---- Views ----

    // The six resists, one per kind of attack, in percent.
    class UnitAttackResist final : public hm::reactive::ILifetimeScope {
    public:
        static constexpr const char* kTypeName = "BWK.Hollowmere.ECS.Code.Units.UnitModel/UnitAttackResist";
        explicit UnitAttackResist(const UnitModel& model) : model_(model) {}
        hm::reactive::Lifetime Lifetime() const override { return model_.Lifetime(); }
        float Melee() const;
        float Range() const;
        float Explosion() const;
        float Fire() const;
        float Poison() const;
        float Freeze() const;

    private:
        const UnitModel& model_;
        Models::ModelProperty<float> melee_, range_, explosion_, fire_, poison_, freeze_;
    };

    // The share of a received hit dealt back, by kind of attack: only melee and range have any.
    class UnitAttackReturn final : public hm::reactive::ILifetimeScope {
    public:
        static constexpr const char* kTypeName = "BWK.Hollowmere.ECS.Code.Units.UnitModel/UnitAttackReturn";
        explicit UnitAttackReturn(const UnitModel& model) : model_(model) {}
        hm::reactive::Lifetime Lifetime() const override { return model_.Lifetime(); }
        float Melee() const;
        float Range() const;
        float Explosion() const { return 0.0f; }
        float Fire() const { return 0.0f; }
        float Poison() const { return 0.0f; }
        float Freeze() const { return 0.0f; }
        // Range for Range, Melee for Melee, 0 for every other kind.
        float operator[](Units::AttackType type) const;

    private:
        const UnitModel& model_;
        Models::ModelProperty<float> melee_, range_;
    };

    // The row's effect view templates (asset names; empty for none).
    class UnitEffectPrefabs {
    public:
        explicit UnitEffectPrefabs(const UnitModel& model) : def_(model.def_) {}
        bool UseAttackEffectScale() const { return def_.useAttackEffectScale; }
        const std::string& Attack() const { return def_.attackEffectPrefab; }
        const std::string& SplashAttack() const { return def_.splashAttackEffectPrefab; }
        const std::string& BulletAttack() const { return def_.bulletAttackEffectPrefab; }
        const std::string& Damage() const { return def_.damageEffectPrefab; }
        const std::string& CritDamage() const { return def_.critDamageEffectPrefab; }
        const std::string& Death() const { return def_.deathEffectPrefab; }
        const std::string& Destroy() const { return def_.destroyEffectPrefab; }
        const std::string& Disable() const { return def_.disableEffectPrefab; }
        const std::string& Spawn() const { return def_.spawnEffectPrefab; }
        const std::string& Resurrect() const { return def_.resurrectEffectPrefab; }
        const std::string& Special() const { return def_.specialEffectPrefab; }
        const std::string& Dodge() const { return def_.dodgeEffectPrefab; }
        const std::string& Feature() const { return def_.featureEffectPrefab; }
        const std::string& Shield() const { return def_.shieldEffectPrefab; }

    private:
        const UnitDef& def_;
    };

    // The row's animator state names (empty for none).
    class UnitAnimations {
    public:
        explicit UnitAnimations(const UnitModel& model) : def_(model.def_) {}
        const std::string& Idle() const { return def_.idleAnimation; }
        const std::string& Stun() const { return def_.stunAnimation; }
        const std::string& Walk() const { return def_.walkAnimation; }
        const std::string& Escape() const { return def_.escapeAnimation; }
        const std::string& Reloading() const { return def_.reloadAnimation; }
        const std::string& Die() const { return def_.dieAnimation; }
        const std::string& Disable() const { return def_.disableAnimation; }
        const std::string& Enable() const { return def_.enableAnimation; }
        const std::string& Spawn() const { return def_.spawnAnimation; }
        const std::string& Attack() const { return def_.attackAnimation; }

    private:
        const UnitDef& def_;
    };

    // The row's sounds (asset names; empty for none).
    class UnitSounds {
    public:
        explicit UnitSounds(const UnitModel& model) : def_(model.def_) {}
        const std::string& Attack() const { return def_.attackSound; }
        const std::string& Damage() const { return def_.damageSound; }
        const std::string& Die() const { return def_.dieSound; }

    private:
        const UnitDef& def_;
    };

    UnitModel(hm::reactive::Lifetime lifetime, const UnitDef& row, std::int32_t index);

    // The model's copy of its row.
    const UnitDef& Def() const { return def_; }

    // ---- Boosted (computed) ----
    std::int32_t FeatureCount() const;
    float FeatureRadius() const;
    float FeatureProbability() const;
    float FeatureValue() const;
    float FeatureTime() const;
    float InitialShield() const;
    float Damage() const;
    float Health() const;
    float Regen() const;
    float RegenByHealthMultiplier() const;
    float Speed() const;
    float AttackSpeed() const;  // seconds between two attacks
    float SplashDamage() const;
    float SplashProbability() const;
    float AttackRange() const;
    float VisionRange() const;
    float DeathDamage() const;
    float CritDamageProbability() const;
    float CritDamageMultiplier() const;
    float InitialBuffDuration() const;
    float BuffOnSplashDamageDuration() const;
    float BuffOnSplashDamageProbability() const;
    float BuffOnDamageDuration() const;
    float BuffOnDamageProbability() const;
    float BuffOnDeathDamageDuration() const;
    float BuffOnDeathDamageProbability() const;
    float BuffSelfOnKillProbability() const;
    float BuffAssociateDuration() const;
    float BuffAssociateRadius() const;
    std::int32_t AutoSpawnCount() const;
    float AutoSpawnTime() const;
    float SpawnOnDeadProbability() const;
    float DamageDodgeProbability() const;
    float FireBuffDurationResist() const;
    float NecromancerProbability() const;
    // The same view object for the run.
    const UnitAttackResist& AttackResist() const { return attackResist_; }
    const UnitAttackReturn& AttackReturn() const { return attackReturn_; }
    const UnitEffectPrefabs& Effects() const { return effects_; }
    const UnitAnimations& Animations() const { return animations_; }
    const UnitSounds& Sounds() const { return sounds_; }

    // ---- Constants ----
    float TakingExtraDamagePercent() const { return 0.0f; }
    float BloodRate() const { return 1.0f; }

    // ---- Saved (reactive reads; a write reaches storage at the next save) ----
    bool Revealed() const;
    void SetRevealed(bool value);
    bool CanShowInStats() const;
    void SetCanShowInStats(bool value);

    // ---- Run-time values shared by every unit of the type (not reactive, not saved) ----
    float PatrolsFirstTimeStay() const { return patrolsFirstTimeStay_; }
    void SetPatrolsFirstTimeStay(float seconds) { patrolsFirstTimeStay_ = seconds; }
    float RemainingAutoSpawnTime() const { return remainingAutoSpawnTime_; }
    void SetRemainingAutoSpawnTime(float seconds) { remainingAutoSpawnTime_ = seconds; }
    std::int32_t RemainingAutoSpawnCount() const { return remainingAutoSpawnCount_; }
    void SetRemainingAutoSpawnCount(std::int32_t count) { remainingAutoSpawnCount_ = count; }

    // ---- Row fields ----
    const std::string& Prefab() const { return def_.prefab; }
    const std::string& Category() const { return def_.category; }
    const std::string& Behaviour() const { return def_.behaviour; }
    UnitFeatures FeatureName() const { return def_.featureName; }
    const std::string& FeatureType() const { return def_.featureType; }
    bool ShowName() const { return def_.showName; }
    bool IsBoss() const { return def_.isBoss; }
    bool CanInfected() const { return def_.canInfected; }
    bool Necromancer() const { return def_.necromancer; }
    bool HasBlood() const { return def_.hasBlood; }
    const BigDouble& Brains() const { return def_.baseBrains; }
    const BigDouble& Bones() const { return def_.baseBones; }
    Units::AttackType AttackType() const { return def_.attackType; }
    Units::AttackType DeathAttackType() const { return def_.deathAttackType; }
    float BaseSpeed() const { return def_.baseSpeed; }
    float BaseAttackSpeed() const { return def_.baseAttackSpeed; }
    float AttackSpeedFirst() const { return def_.attackSpeedFirst; }
    std::int32_t SplashCount() const { return def_.splashCount; }
    float AttackDamageRadius() const { return def_.attackDamageRadius; }
    float AttackDamageAngle() const { return def_.attackDamageAngle; }
    float AttackPushDistance() const { return def_.attackPushDistance; }
    std::int32_t Shots() const { return def_.shots; }
    float ReloadSpeed() const { return def_.reloadSpeed; }
    float BulletSpeed() const { return def_.bulletSpeed; }
    float BulletRange() const { return def_.bulletRange; }
    bool Kamikaze() const { return def_.kamikaze; }
    bool Patrols() const { return def_.patrols; }
    float PatrolsTimeStay() const { return def_.patrolsTimeStay; }
    float DeathSpeed() const { return def_.deathSpeed; }
    float DeathAdditionalLifetime() const { return def_.deathAdditionalLifetime; }
    float EnableLifeTime() const { return def_.enableLifeTime; }
    float DeathDamageRadius() const { return def_.deathDamageRadius; }
    std::int32_t DeathDamageCount() const { return def_.deathDamageCount; }
    const std::string& InitialBuff() const { return def_.initialBuff; }
    const std::string& BuffOnSplashDamage() const { return def_.buffOnSplashDamage; }
    const std::string& BuffOnDamage() const { return def_.buffOnDamage; }
    const std::string& BuffRandomAssociate() const { return def_.buffRandomAssociate; }
    float BuffRandomAssociateDuration() const { return def_.baseBuffRandomAssociateDuration; }
    float BuffRandomAssociateFrequency() const { return def_.baseBuffRandomAssociateFrequency; }
    const std::string& BuffAssociateOnAttack() const { return def_.buffAssociateOnAttack; }
    const std::string& BuffAssociate() const { return def_.buffAssociate; }
    std::int32_t BuffAssociateOnAttackCount() const { return def_.baseBuffAssociateOnAttackCount; }
    float BuffAssociateFrequency() const { return def_.baseBuffAssociateFrequency; }
    const std::string& BuffSelfOnAttack() const { return def_.buffSelfOnAttack; }
    float BuffSelfOnAttackDuration() const { return def_.buffSelfOnAttackDuration; }
    float BuffSelfOnAttackProbability() const { return def_.buffSelfOnAttackProbability; }
    const std::string& BuffSelfOnKill() const { return def_.buffSelfOnKill; }
    float BuffSelfOnKillDuration() const { return def_.buffSelfOnKillDuration; }
    const std::string& BuffOnDeathDamage() const { return def_.buffOnDeathDamage; }
    const std::string& ResistBuff() const { return def_.resistBuff; }
    const std::string& AlternativeBuff() const { return def_.alternativeBuff; }
    float DamageBackPercent() const { return def_.damageBackPercent; }
    bool CanSpawnZombieOnDead() const { return def_.canSpawnZombieOnDead; }
    const std::string& SpawnUnitOnDead() const { return def_.spawnUnitOnDead; }
    std::int32_t SpawnUnitOnDeadCount() const { return def_.spawnUnitOnDeadCount; }
    float EscapeProbability() const { return def_.escapeProbability; }
    const std::string& SummonType() const { return def_.summonType; }
    float SummonTime() const { return def_.baseSummonTime; }
    std::int32_t SummonCount() const { return def_.baseSummonCount; }
    const std::string& AutoSpawnRequiredConstruction() const { return def_.autoSpawnConstructionRequired; }
    float WalkAnimationSpeedUpPercent() const { return def_.walkAnimationSpeedUpPercent; }
    float AttackAnimationSpeedUpPercent() const { return def_.attackAnimationSpeedUpPercent; }
    float SpawnAnimationDuration() const { return def_.spawnAnimationDuration; }
    const std::string& DropBuilder() const { return def_.dropBuilder; }
    bool WatchAdForDrop() const { return def_.watchAdForDrops; }
    const std::string& EscapeFlowField() const { return def_.escapeFlowField; }
    bool DestroyOnEscape() const { return def_.destroyOnEscape; }

private:
    const UnitDef def_;
    float patrolsFirstTimeStay_ = 0.0f;
    float remainingAutoSpawnTime_ = 0.0f;
    std::int32_t remainingAutoSpawnCount_ = 0;

    Models::ModelProperty<std::int32_t> featureCount_;
    Models::ModelProperty<float> featureRadius_, featureProbability_, featureValue_, featureTime_, initialShield_;
    Models::ModelProperty<float> damage_, health_, regen_, regenByHealthMultiplier_, speed_, attackSpeed_;
    Models::ModelProperty<float> splashDamage_, splashProbability_, attackRange_, visionRange_, deathDamage_;
    Models::ModelProperty<float> critDamageProbability_, critDamageMultiplier_, initialBuffDuration_;
    Models::ModelProperty<float> buffOnSplashDamageDuration_, buffOnSplashDamageProbability_, buffOnDamageDuration_;
    Models::ModelProperty<float> buffOnDamageProbability_, buffOnDeathDamageDuration_, buffOnDeathDamageProbability_;
    Models::ModelProperty<float> buffSelfOnKillProbability_, buffAssociateDuration_, buffAssociateRadius_;
    Models::ModelProperty<std::int32_t> autoSpawnCount_;
    Models::ModelProperty<float> autoSpawnTime_, spawnOnDeadProbability_, damageDodgeProbability_;
    Models::ModelProperty<float> fireBuffDurationResist_, necromancerProbability_;

    UnitAttackResist attackResist_{*this};
    UnitAttackReturn attackReturn_{*this};
    UnitEffectPrefabs effects_{*this};
    UnitAnimations animations_{*this};
    UnitSounds sounds_{*this};
};

}  // namespace BWK::Hollowmere::ECS::Code::Units
