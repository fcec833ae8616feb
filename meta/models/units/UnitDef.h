#pragma once
// The unit row: one unit type of the game (a zombie, a human defender, a static object, the
// champion), as authored in the unit table (assets/tables/Units.json). Fields are in declaration
// order; a field a row leaves out keeps its default. The unit model (UnitModel.h) copies its row
// and exposes every field, the combat numbers combined with boosts.
//
// Percents are plain percents (50 = half); probabilities are percents rolled against a uniform
// draw in 0..100; distances are world units, times seconds. View templates, sounds and drop
// definitions are asset names, resolved by whoever uses them. The two saved booleans are shared
// by every copy of the row: the model and the table see one saved value.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "data/tabrel/TabrelBigDouble.h"
#include "data/tabrel/TabrelField.h"
#include "data/tabrel/TabrelSavedVariable.h"
#include "foundation/globals/SavedVariables.h"
#include "foundation/numeric/BigDouble.h"
#include "meta/models/units/AttackType.h"

namespace BWK::Hollowmere::ECS::Code::Units {

// A unit's special feature (field `featureName`).
enum class UnitFeatures : std::int32_t {
    None = 0,
    Turret_Gun = 1,
    Turret_Generator = 2,
    Mech = 3,
    Engineer = 4,
    Signaling = 5,
    Necromancer = 6,
    Summoner = 7,
    Bunker = 8,
};

struct UnitDef {
    using BigDouble = Skerrow::Numeric::BigDouble;

    // ---- Identity and automatic spawning ----
    std::string key{};  // unique in the table
    BigDouble baseAutoSpawnCount = BigDouble::Zero;  // units per automatic batch; 0 for none
    BigDouble baseAutoSpawnTime = BigDouble::Zero;  // seconds between two batches
    std::string autoSpawnConstructionRequired{};  // construction whose rank must be above 0; empty for none
    // ---- Kind and view ----
    std::string category{};  // "zombie", "human" or "object"
    std::string behaviour{};  // "zombie", "human_defender", "static_object" or "mega_knight"
    std::string prefab{};  // view template (asset name), taken from a pool at spawn
    // ---- Special feature ----
    UnitFeatures featureName = UnitFeatures::None;
    std::string featureType{};  // pairs a turret generator with its gun
    std::int32_t featureCount = 0;  // a bunker's budget: -1 no limit, 0 none
    float featureRadius = 0.0f;  // world units
    float featureValue = 0.0f;  // shown on the card screens
    float featureTime = 0.0f;  // seconds, shown on the card screens
    float baseFeatureProbability = 0.0f;  // percent
    // ---- Flags ----
    bool showName = false;
    bool isBoss = false;
    bool canInfected = false;  // a mass infection can turn it
    bool necromancer = false;  // units it kills may rise as this type
    bool hasBlood = false;  // damaging it yields blood
    // ---- Rewards ----
    BigDouble baseBrains = BigDouble::Zero;  // brains when killed
    BigDouble baseBones = BigDouble::Zero;  // bones when destroyed
    // ---- Combat ----
    AttackType attackType = AttackType::Unknown;
    AttackType deathAttackType = AttackType::Unknown;
    float baseHealth = 0.0f;  // maximum health
    float initialShield = 0.0f;  // 0 for none
    float baseRegen = 0.0f;  // health per second
    float baseSpeed = 0.0f;  // world units per second
    float visionRange = 0.0f;  // world units
    float baseAttackRange = 0.0f;  // world units
    float baseAttackSpeed = 0.0f;  // seconds between two attacks
    float attackSpeedFirst = 0.0f;  // seconds before the first attack
    float baseDamage = 0.0f;  // per attack
    float splashDamage = 0.0f;  // per splash target
    float splashProbability = 0.0f;  // percent
    std::int32_t splashCount = 0;  // most splash targets
    float attackDamageRadius = 0.0f;  // world units; 0 for one target
    float attackDamageAngle = 0.0f;  // degrees
    float attackPushDistance = 0.0f;  // world units
    std::int32_t shots = 0;  // attacks before a reload
    float reloadSpeed = 0.0f;  // seconds
    float bulletSpeed = 0.0f;  // world units per second; above 0 fires a bullet
    float bulletRange = 0.0f;  // world units; not 0: a hit damages every enemy within it
    // ---- Death and movement behaviour ----
    float baseSpawnUnitOnDeadProbability = 0.0f;  // percent
    bool kamikaze = false;
    bool patrols = false;
    float patrolsFirstTimeStay = 0.0f;  // seconds; read by nothing
    float patrolsTimeStay = 0.0f;  // seconds
    float deathSpeed = 0.0f;  // seconds the dead unit stays
    float deathAdditionalLifetime = 0.0f;  // seconds added when its death spawns units
    float enableLifeTime = 0.0f;  // seconds of the enabling state
    float baseDeathDamage = 0.0f;  // 0 for none
    float deathDamageRadius = 0.0f;  // world units
    std::int32_t deathDamageCount = 0;  // most targets
    // ---- Defence and critical hits ----
    float baseDamageDodgeProbability = 0.0f;  // percent
    float baseCritDamageProbability = 0.0f;  // percent
    float baseCritDamageMultiplier = 0.0f;  // percent of extra damage
    float fireDamageResist = 0.0f;  // percent
    float freezeDamageResist = 0.0f;  // percent
    // ---- Buffs (keys of buff rows; empty for none) ----
    std::string initialBuff{};
    float initialBuffDuration = 0.0f;  // seconds
    std::string buffOnSplashDamage{};
    float buffOnSplashDamageDuration = 0.0f;  // seconds
    float buffOnSplashDamageProbability = 0.0f;  // percent
    std::string buffOnDamage{};
    float baseBuffOnDamageDuration = 0.0f;  // seconds
    float baseBuffOnDamageProbability = 0.0f;  // percent
    std::string buffRandomAssociate{};
    float baseBuffRandomAssociateDuration = 0.0f;  // seconds
    float baseBuffRandomAssociateFrequency = 0.0f;  // seconds
    std::string buffAssociateOnAttack{};
    std::string buffAssociate{};
    float baseBuffAssociateDuration = 0.0f;  // seconds
    std::int32_t baseBuffAssociateOnAttackCount = 0;
    float baseBuffAssociateRadius = 0.0f;  // world units
    float baseBuffAssociateFrequency = 0.0f;  // seconds
    std::string buffSelfOnAttack{};
    float buffSelfOnAttackDuration = 0.0f;  // seconds
    float buffSelfOnAttackProbability = 0.0f;  // percent
    std::string buffSelfOnKill{};
    float buffSelfOnKillDuration = 0.0f;  // seconds
    float buffSelfOnKillProbability = 0.0f;  // percent
    std::string buffOnDeathDamage{};
    float baseBuffOnDeathDamageDuration = 0.0f;  // seconds
    float baseBuffOnDeathDamageProbability = 0.0f;  // percent
    std::string resistBuff{};  // replaced by alternativeBuff, or ignored
    std::string alternativeBuff{};
    // ---- Reactions to death, escape and summoning ----
    float damageBackPercent = 0.0f;  // factor of a received hit dealt back (1 = all; not divided by 100)
    bool canSpawnZombieOnDead = false;
    std::string spawnUnitOnDead{};  // unit key
    std::int32_t spawnUnitOnDeadCount = 0;
    float escapeProbability = 0.0f;  // percent; not 0: the unit may flee
    std::string summonType{};  // unit key
    float baseSummonTime = 0.0f;  // seconds
    std::int32_t baseSummonCount = 0;  // units per summon
    // ---- Saved state (1) ----
    std::shared_ptr<Skerrow::SavedVariableBool> revealed{};  // set by the unit reveal
    // ---- Effect view templates (asset names) ----
    std::string spawnEffectPrefab{};
    std::string damageEffectPrefab{};
    std::string critDamageEffectPrefab{};
    std::string specialEffectPrefab{};
    bool useAttackEffectScale = false;  // scale the attack effect by AttackDamageRadius
    std::string attackEffectPrefab{};
    std::string splashAttackEffectPrefab{};
    std::string bulletAttackEffectPrefab{};
    std::string deathEffectPrefab{};
    std::string destroyEffectPrefab{};
    std::string disableEffectPrefab{};
    std::string resurrectEffectPrefab{};
    std::string dodgeEffectPrefab{};
    std::string featureEffectPrefab{};
    std::string shieldEffectPrefab{};
    // ---- Animation (animator state names; empty for none) ----
    float walkAnimationSpeedUpPercent = 0.0f;  // percent
    float attackAnimationSpeedUpPercent = 0.0f;  // percent
    float spawnAnimationDuration = 0.0f;  // seconds
    std::string spawnAnimation{};
    std::string idleAnimation{};
    std::string reloadAnimation{};
    std::string escapeAnimation{};
    std::string walkAnimation{};
    std::string stunAnimation{};
    std::string attackAnimation{};
    std::string dieAnimation{};
    std::string disableAnimation{};
    std::string enableAnimation{};
    // ---- Sound (sound asset names) ----
    std::string attackSound{};
    std::string damageSound{};
    std::string dieSound{};
    // ---- Drops, escape and saved state (2) ----
    std::string dropBuilder{};  // drop definition (asset name) left when killed
    bool watchAdForDrops = false;
    std::string escapeFlowField{};  // special flow field it flees along
    bool destroyOnEscape = false;
    std::shared_ptr<Skerrow::SavedVariableBool> canShowInStats{};  // set whenever a spawn is requested

    static constexpr auto TabrelFields() {
        using Skerrow::TabrelEditorV2::TabrelField;
        return std::tuple{
            TabrelField("key", &UnitDef::key),
            TabrelField("baseAutoSpawnCount", &UnitDef::baseAutoSpawnCount),
            TabrelField("baseAutoSpawnTime", &UnitDef::baseAutoSpawnTime),
            TabrelField("autoSpawnConstructionRequired", &UnitDef::autoSpawnConstructionRequired),
            TabrelField("category", &UnitDef::category),
            TabrelField("behaviour", &UnitDef::behaviour),
            TabrelField("prefab", &UnitDef::prefab),
            TabrelField("featureName", &UnitDef::featureName),
            TabrelField("featureType", &UnitDef::featureType),
            TabrelField("featureCount", &UnitDef::featureCount),
            TabrelField("featureRadius", &UnitDef::featureRadius),
            TabrelField("featureValue", &UnitDef::featureValue),
            TabrelField("featureTime", &UnitDef::featureTime),
            TabrelField("baseFeatureProbability", &UnitDef::baseFeatureProbability),
            TabrelField("showName", &UnitDef::showName),
            TabrelField("isBoss", &UnitDef::isBoss),
            TabrelField("canInfected", &UnitDef::canInfected),
            TabrelField("necromancer", &UnitDef::necromancer),
            TabrelField("hasBlood", &UnitDef::hasBlood),
            TabrelField("baseBrains", &UnitDef::baseBrains),
            TabrelField("baseBones", &UnitDef::baseBones),
            TabrelField("attackType", &UnitDef::attackType),
            TabrelField("deathAttackType", &UnitDef::deathAttackType),
            TabrelField("baseHealth", &UnitDef::baseHealth),
            TabrelField("initialShield", &UnitDef::initialShield),
            TabrelField("baseRegen", &UnitDef::baseRegen),
            TabrelField("baseSpeed", &UnitDef::baseSpeed),
            TabrelField("visionRange", &UnitDef::visionRange),
            TabrelField("baseAttackRange", &UnitDef::baseAttackRange),
            TabrelField("baseAttackSpeed", &UnitDef::baseAttackSpeed),
            TabrelField("attackSpeedFirst", &UnitDef::attackSpeedFirst),
            TabrelField("baseDamage", &UnitDef::baseDamage),
            TabrelField("splashDamage", &UnitDef::splashDamage),
            TabrelField("splashProbability", &UnitDef::splashProbability),
            TabrelField("splashCount", &UnitDef::splashCount),
            TabrelField("attackDamageRadius", &UnitDef::attackDamageRadius),
            TabrelField("attackDamageAngle", &UnitDef::attackDamageAngle),
            TabrelField("attackPushDistance", &UnitDef::attackPushDistance),
            TabrelField("shots", &UnitDef::shots),
            TabrelField("reloadSpeed", &UnitDef::reloadSpeed),
            TabrelField("bulletSpeed", &UnitDef::bulletSpeed),
            TabrelField("bulletRange", &UnitDef::bulletRange),
            TabrelField("baseSpawnUnitOnDeadProbability", &UnitDef::baseSpawnUnitOnDeadProbability),
            TabrelField("kamikaze", &UnitDef::kamikaze),
            TabrelField("patrols", &UnitDef::patrols),
            TabrelField("patrolsFirstTimeStay", &UnitDef::patrolsFirstTimeStay),
            TabrelField("patrolsTimeStay", &UnitDef::patrolsTimeStay),
            TabrelField("deathSpeed", &UnitDef::deathSpeed),
            TabrelField("deathAdditionalLifetime", &UnitDef::deathAdditionalLifetime),
            TabrelField("enableLifeTime", &UnitDef::enableLifeTime),
            TabrelField("baseDeathDamage", &UnitDef::baseDeathDamage),
            TabrelField("deathDamageRadius", &UnitDef::deathDamageRadius),
            TabrelField("deathDamageCount", &UnitDef::deathDamageCount),
            TabrelField("baseDamageDodgeProbability", &UnitDef::baseDamageDodgeProbability),
            TabrelField("baseCritDamageProbability", &UnitDef::baseCritDamageProbability),
            TabrelField("baseCritDamageMultiplier", &UnitDef::baseCritDamageMultiplier),
            TabrelField("fireDamageResist", &UnitDef::fireDamageResist),
            TabrelField("freezeDamageResist", &UnitDef::freezeDamageResist),
            TabrelField("initialBuff", &UnitDef::initialBuff),
            TabrelField("initialBuffDuration", &UnitDef::initialBuffDuration),
            TabrelField("buffOnSplashDamage", &UnitDef::buffOnSplashDamage),
            TabrelField("buffOnSplashDamageDuration", &UnitDef::buffOnSplashDamageDuration),
            TabrelField("buffOnSplashDamageProbability", &UnitDef::buffOnSplashDamageProbability),
            TabrelField("buffOnDamage", &UnitDef::buffOnDamage),
            TabrelField("baseBuffOnDamageDuration", &UnitDef::baseBuffOnDamageDuration),
            TabrelField("baseBuffOnDamageProbability", &UnitDef::baseBuffOnDamageProbability),
            TabrelField("buffRandomAssociate", &UnitDef::buffRandomAssociate),
            TabrelField("baseBuffRandomAssociateDuration", &UnitDef::baseBuffRandomAssociateDuration),
            TabrelField("baseBuffRandomAssociateFrequency", &UnitDef::baseBuffRandomAssociateFrequency),
            TabrelField("buffAssociateOnAttack", &UnitDef::buffAssociateOnAttack),
            TabrelField("buffAssociate", &UnitDef::buffAssociate),
            TabrelField("baseBuffAssociateDuration", &UnitDef::baseBuffAssociateDuration),
            TabrelField("baseBuffAssociateOnAttackCount", &UnitDef::baseBuffAssociateOnAttackCount),
            TabrelField("baseBuffAssociateRadius", &UnitDef::baseBuffAssociateRadius),
            TabrelField("baseBuffAssociateFrequency", &UnitDef::baseBuffAssociateFrequency),
            TabrelField("buffSelfOnAttack", &UnitDef::buffSelfOnAttack),
            TabrelField("buffSelfOnAttackDuration", &UnitDef::buffSelfOnAttackDuration),
            TabrelField("buffSelfOnAttackProbability", &UnitDef::buffSelfOnAttackProbability),
            TabrelField("buffSelfOnKill", &UnitDef::buffSelfOnKill),
            TabrelField("buffSelfOnKillDuration", &UnitDef::buffSelfOnKillDuration),
            TabrelField("buffSelfOnKillProbability", &UnitDef::buffSelfOnKillProbability),
            TabrelField("buffOnDeathDamage", &UnitDef::buffOnDeathDamage),
            TabrelField("baseBuffOnDeathDamageDuration", &UnitDef::baseBuffOnDeathDamageDuration),
            TabrelField("baseBuffOnDeathDamageProbability", &UnitDef::baseBuffOnDeathDamageProbability),
            TabrelField("resistBuff", &UnitDef::resistBuff),
            TabrelField("alternativeBuff", &UnitDef::alternativeBuff),
            TabrelField("damageBackPercent", &UnitDef::damageBackPercent),
            TabrelField("canSpawnZombieOnDead", &UnitDef::canSpawnZombieOnDead),
            TabrelField("spawnUnitOnDead", &UnitDef::spawnUnitOnDead),
            TabrelField("spawnUnitOnDeadCount", &UnitDef::spawnUnitOnDeadCount),
            TabrelField("escapeProbability", &UnitDef::escapeProbability),
            TabrelField("summonType", &UnitDef::summonType),
            TabrelField("baseSummonTime", &UnitDef::baseSummonTime),
            TabrelField("baseSummonCount", &UnitDef::baseSummonCount),
            TabrelField("revealed", &UnitDef::revealed),
            TabrelField("spawnEffectPrefab", &UnitDef::spawnEffectPrefab),
            TabrelField("damageEffectPrefab", &UnitDef::damageEffectPrefab),
            TabrelField("critDamageEffectPrefab", &UnitDef::critDamageEffectPrefab),
            TabrelField("specialEffectPrefab", &UnitDef::specialEffectPrefab),
            TabrelField("useAttackEffectScale", &UnitDef::useAttackEffectScale),
            TabrelField("attackEffectPrefab", &UnitDef::attackEffectPrefab),
            TabrelField("splashAttackEffectPrefab", &UnitDef::splashAttackEffectPrefab),
            TabrelField("bulletAttackEffectPrefab", &UnitDef::bulletAttackEffectPrefab),
            TabrelField("deathEffectPrefab", &UnitDef::deathEffectPrefab),
            TabrelField("destroyEffectPrefab", &UnitDef::destroyEffectPrefab),
            TabrelField("disableEffectPrefab", &UnitDef::disableEffectPrefab),
            TabrelField("resurrectEffectPrefab", &UnitDef::resurrectEffectPrefab),
            TabrelField("dodgeEffectPrefab", &UnitDef::dodgeEffectPrefab),
            TabrelField("featureEffectPrefab", &UnitDef::featureEffectPrefab),
            TabrelField("shieldEffectPrefab", &UnitDef::shieldEffectPrefab),
            TabrelField("walkAnimationSpeedUpPercent", &UnitDef::walkAnimationSpeedUpPercent),
            TabrelField("attackAnimationSpeedUpPercent", &UnitDef::attackAnimationSpeedUpPercent),
            TabrelField("spawnAnimationDuration", &UnitDef::spawnAnimationDuration),
            TabrelField("spawnAnimation", &UnitDef::spawnAnimation),
            TabrelField("idleAnimation", &UnitDef::idleAnimation),
            TabrelField("reloadAnimation", &UnitDef::reloadAnimation),
            TabrelField("escapeAnimation", &UnitDef::escapeAnimation),
            TabrelField("walkAnimation", &UnitDef::walkAnimation),
            TabrelField("stunAnimation", &UnitDef::stunAnimation),
            TabrelField("attackAnimation", &UnitDef::attackAnimation),
            TabrelField("dieAnimation", &UnitDef::dieAnimation),
            TabrelField("disableAnimation", &UnitDef::disableAnimation),
            TabrelField("enableAnimation", &UnitDef::enableAnimation),
            TabrelField("attackSound", &UnitDef::attackSound),
            TabrelField("damageSound", &UnitDef::damageSound),
            TabrelField("dieSound", &UnitDef::dieSound),
            TabrelField("dropBuilder", &UnitDef::dropBuilder),
            TabrelField("watchAdForDrops", &UnitDef::watchAdForDrops),
            TabrelField("escapeFlowField", &UnitDef::escapeFlowField),
            TabrelField("destroyOnEscape", &UnitDef::destroyOnEscape),
            TabrelField("canShowInStats", &UnitDef::canShowInStats)};
    }
};

static_assert(std::tuple_size_v<decltype(UnitDef::TabrelFields())> == 131, "the unit row has 131 fields");

}  // namespace BWK::Hollowmere::ECS::Code::Units

namespace Skerrow::TabrelEditorV2 {

template <>
struct TabrelEnumNames<BWK::Hollowmere::ECS::Code::Units::UnitFeatures> {
    using UnitFeatures = BWK::Hollowmere::ECS::Code::Units::UnitFeatures;
    static constexpr std::array<std::pair<std::string_view, UnitFeatures>, 9> values{{
        {"None", UnitFeatures::None},
        {"Turret_Gun", UnitFeatures::Turret_Gun},
        {"Turret_Generator", UnitFeatures::Turret_Generator},
        {"Mech", UnitFeatures::Mech},
        {"Engineer", UnitFeatures::Engineer},
        {"Signaling", UnitFeatures::Signaling},
        {"Necromancer", UnitFeatures::Necromancer},
        {"Summoner", UnitFeatures::Summoner},
        {"Bunker", UnitFeatures::Bunker},
    }};
};

}  // namespace Skerrow::TabrelEditorV2
