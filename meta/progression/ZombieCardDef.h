#pragma once
// The zombie card row: one card of the collection per zombie type the player can raise
// (assets/tables/ZombieCards.json, type "ZombieCardsDataTable"). A card's key is its zombie's
// key in the unit table.
//
//   {"key": "Zombie_Toxic", "baseVisible": true, "icon": "cards/Zombie_Toxic", "requiredLevel": 3,
//    "baseEnergyCost": 12, "rarity": "Uncommon",
//    "boostUnitHealth": ["4 * n"], "boostInDeckAllZombieDamagePercent": ["2 * n"],
//    "rank": "ZombieCards.Zombie_Toxic.rank", "points": "ZombieCards.Zombie_Toxic.points"}
//
// Every boost list is indexed by the card's rank (item r is the boost at rank r); a list left
// out (or null) has no formula and boosts nothing: the card model never holds a null list.
// ZombieCardBoostsInitializer.h says what each boosts. `rank` (0 while the card is not
// revealed) and `points` (collected toward the next rank) are saved variables every copy of the
// row shares; both must have a storage key.

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>

#include "data/formulas/FormulaLists.h"
#include "data/formulas/TabrelFormulaList.h"
#include "data/tabrel/TabrelBigDouble.h"
#include "data/tabrel/TabrelField.h"
#include "data/tabrel/TabrelSavedVariable.h"
#include "foundation/globals/SavedVariables.h"
#include "foundation/numeric/BigDouble.h"
#include "meta/models/KeyedTabrelTable.h"
#include "meta/progression/ZombieCardRarity.h"

// The 65 boost lists in declaration order: X(kind, row field, model property). `kind` is Float
// (a FormulaFloatList) or BigDouble (a FormulaBigDoubleList). Grouped as the initializer
// registers them.
#define HM_ZOMBIE_CARD_BOOST_LISTS(X)                                                                  \
    /* all-zombie in-deck */                                                                           \
    X(Float, boostInDeckAllZombieRangedDamageResist, BoostInDeckAllZombieRangedDamageResist)           \
    X(Float, boostInDeckAllZombieInitialUnitShield, BoostInDeckAllZombieInitialUnitShield)             \
    X(Float, boostInDeckAllZombieRegenByHealthMultiplier, BoostInDeckAllZombieRegenByHealthMultiplier) \
    X(Float, boostInDeckAllZombieSpeedPercent, BoostInDeckAllZombieSpeedPercent)                       \
    X(Float, boostInDeckAllZombieMeleeResist, BoostInDeckAllZombieMeleeResist)                         \
    X(Float, boostInDeckAllZombieDamagePercent, BoostInDeckAllZombieDamagePercent)                     \
    X(Float, boostInDeckNecromancerProbability, BoostInDeckNecromancerProbability)                     \
    X(BigDouble, boostInDeckAllZombieEnergyCostPercent, BoostInDeckAllZombieEnergyCostPercent)         \
    /* own unit */                                                                                     \
    X(Float, boostUnitDamage, BoostDamage)                                                             \
    X(Float, boostUnitDeathDamage, BoostDeathDamage)                                                   \
    X(Float, boostUnitHealth, BoostHealth)                                                             \
    X(Float, boostUnitHealthPercent, BoostHealthPercent)                                               \
    X(Float, boostUnitRegen, BoostRegen)                                                               \
    X(Float, boostUnitSpeed, BoostSpeed)                                                               \
    X(Float, boostRegenByHealthMultiplier, BoostRegenByHealthMultiplier)                               \
    X(Float, boostUnitCritDamageProbability, BoostCritDamageProbability)                               \
    X(Float, boostDamageDodgeProbability, BoostDamageDodgeProbability)                                 \
    X(Float, boostSpawnOnDeathProbability, BoostSpawnOnDeathProbability)                               \
    X(Float, boostBuffSelfOnKillProbability, BoostBuffSelfOnKillProbability)                           \
    X(Float, boostBuffOnDamageDuration, BoostBuffOnDamageDuration)                                     \
    X(Float, boostBuffOnSplashDamageDuration, BoostBuffOnSplashDamageDuration)                         \
    X(Float, boostBuffOnDeathDamageDuration, BoostBuffOnDeathDamageDuration)                           \
    X(Float, boostBuffAssociateDuration, BoostBuffAssociateDuration)                                   \
    X(Float, boostInitialBuffDuration, BoostInitialBuffDuration)                                       \
    X(Float, boostUnitAttackSpeed, BoostUnitAttackSpeed)                                               \
    X(Float, boostUnitAttackSpeedPercent, BoostUnitAttackSpeedPercent)                                 \
    X(Float, boostUnitAttackRange, BoostUnitAttackRange)                                               \
    X(Float, boostUnitVisionRange, BoostUnitVisionRange)                                               \
    X(Float, boostNecromancerProbability, BoostNecromancerProbability)                                 \
    X(Float, boostUnitSplashProbability, BoostUnitSplashProbability)                                   \
    X(Float, boostUnitSplashDamage, BoostUnitSplashDamage)                                             \
    X(Float, boostUnitDeathDamageByHealthPercent, BoostDeathDamageByHealthPercent)                     \
    /* features */                                                                                     \
    X(Float, boostFeatureTime, BoostFeatureTime)                                                       \
    X(Float, boostFeatureCount, BoostFeatureCount)                                                     \
    X(Float, boostFeatureProbability, BoostFeatureProbability)                                         \
    X(Float, boostFeatureValue, BoostFeatureValue)                                                     \
    /* resists (the property's spelling is the screens') */                                            \
    X(Float, boostAllResists, BoostAllResits)                                                          \
    X(Float, boostRangedDamageResist, BoostRangedDamageResist)                                         \
    X(Float, boostExplosionDamageResist, BoostExplosionDamageResist)                                   \
    X(Float, boostMeleeDamageResist, BoostMeleeDamageResist)                                           \
    /* attack return */                                                                                \
    X(Float, boostReturnMeleeDamagePercent, BoostReturnMeleeDamagePercent)                             \
    X(Float, boostReturnRangeDamagePercent, BoostReturnRangeDamagePercent)                             \
    /* the unit left behind on death */                                                                \
    X(Float, boostSpawnedUnitOnDeadHealth, BoostSpawnedUnitOnDeadHealth)                               \
    X(Float, boostSpawnedUnitOnDeadDamage, BoostSpawnedUnitOnDeadDamage)                               \
    /* in-deck income */                                                                               \
    X(BigDouble, boostInDeckEnergyRate, BoostInDeckEnergyRate)                                         \
    X(BigDouble, boostInDeckBrainsRatePercent, BoostInDeckBrainsRatePercent)                           \
    /* the summoned unit */                                                                            \
    X(Float, boostSummonUnitDamage, BoostSummonUnitDamage)                                             \
    X(Float, boostSummonUnitHealth, BoostSummonUnitHealth)                                             \
    /* buffs */                                                                                        \
    X(Float, boostBuffSelfOnKillDamage, BoostBuffSelfOnKillDamage)                                     \
    X(Float, boostBuffSelfOnKillHealth, BoostBuffSelfOnKillHealth)                                     \
    X(Float, boostBuffSelfOnKillSpeed, BoostBuffSelfOnKillSpeed)                                       \
    X(Float, boostBuffSelfOnKillHealPercent, BoostBuffSelfOnKillHealPercent)                           \
    X(Float, boostBuffSelfOnAttackHealth, BoostBuffSelfOnAttackHealth)                                 \
    X(Float, boostBuffSelfOnAttackDamage, BoostBuffSelfOnAttackDamage)                                 \
    X(Float, boostBuffAssociateDamagePercent, BoostBuffAssociateDamagePercent)                         \
    X(Float, boostBuffAssociateAttackSpeedPercent, BoostBuffAssociateAttackSpeedPercent)               \
    X(Float, boostBuffAssociateAllResists, BoostBuffAssociateAllResists)                               \
    X(Float, boostBuffAssociateOnAttackDamagePercent, BoostBuffAssociateOnAttackDamagePercent)         \
    X(Float, boostBuffAssociateOnAttackAllResists, BoostBuffAssociateOnAttackAllResists)               \
    X(Float, boostBuffRandomAssociateBloodRate, BoostBuffRandomAssociateBloodRate)                     \
    X(Float, boostBuffOnAttackBloodRate, BoostBuffOnAttackBloodRate)                                   \
    X(Float, boostBuffOnAttackTakingExtraDamagePercent, BoostBuffOnAttackTakingExtraDamagePercent)     \
    X(Float, boostBuffOnAttackDamagePerSecondByDamage, BoostBuffOnAttackDamagePerSecondByDamage)       \
    X(Float, boostInitialBuffSpeedPercent, BoostInitialBuffSpeedPercent)                               \
    X(Float, boostInitialBuffDamagePerSecondByHealth, BoostInitialBuffDamagePerSecondByHealth)

namespace BWK::Hollowmere::ECS::Code::ZombieCollection {

namespace detail {
template <class TList>
std::shared_ptr<TList> EmptyList() {
    return std::make_shared<TList>();
}
}  // namespace detail

struct ZombieCardDef {
    using BigDouble = Skerrow::Numeric::BigDouble;
    using FloatList = Brindlewick::QVF::FormulaFloatList;
    using BigDoubleList = Brindlewick::QVF::FormulaBigDoubleList;

    std::string key{};                           // the zombie's unit key
    bool baseVisible = false;                    // listed in the collection, may drop from chests
    std::string icon{};                          // sprite (image asset name)
    std::int32_t requiredLevel = 1;              // level number (1-based) from which the card is available
    BigDouble baseEnergyCost = BigDouble::Zero;  // energy one tap pays, before boosts
    ZombieCardRarity rarity = ZombieCardRarity::Common;

#define HM_ZOMBIE_CARD_LIST_FIELD(kind, field, property) \
    std::shared_ptr<kind##List> field = detail::EmptyList<kind##List>();
    HM_ZOMBIE_CARD_BOOST_LISTS(HM_ZOMBIE_CARD_LIST_FIELD)
#undef HM_ZOMBIE_CARD_LIST_FIELD

    std::shared_ptr<Skerrow::SavedVariableInt> rank{};    // 0 while not revealed
    std::shared_ptr<Skerrow::SavedVariableInt> points{};  // toward the next rank

    static constexpr auto TabrelFields() {
        using Skerrow::TabrelEditorV2::TabrelField;
        using D = ZombieCardDef;
#define HM_ZOMBIE_CARD_LIST_TABREL(kind, field, property) TabrelField(#field, &D::field),
        return std::tuple{TabrelField("key", &D::key),
                          TabrelField("baseVisible", &D::baseVisible),
                          TabrelField("icon", &D::icon),
                          TabrelField("requiredLevel", &D::requiredLevel),
                          TabrelField("baseEnergyCost", &D::baseEnergyCost),
                          TabrelField("rarity", &D::rarity),
                          HM_ZOMBIE_CARD_BOOST_LISTS(HM_ZOMBIE_CARD_LIST_TABREL) TabrelField("rank", &D::rank),
                          TabrelField("points", &D::points)};
#undef HM_ZOMBIE_CARD_LIST_TABREL
    }
};

static_assert(std::tuple_size_v<decltype(ZombieCardDef::TabrelFields())> == 6 + 65 + 2,
              "the card row has six fields, 65 boost lists, rank and points");

class ZombieCardsDataTable final : public Models::KeyedTabrelTable<ZombieCardDef, ZombieCardsDataTable> {};

}  // namespace BWK::Hollowmere::ECS::Code::ZombieCollection
