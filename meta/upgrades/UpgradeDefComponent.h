#pragma once
// An upgrade (assets/tables/Upgrades.json, type "UpgradeDataTable"): a ranked improvement bought
// with the current location's blood, brains or bones. Its saved `rank` is the level of every
// boost the row drives (UpgradeDefInitializer.h registers them); the systems of
// UpgradeSystems.h recompute its visibility and price each frame and buy it.
//
//   {"key": "Horde_Claws", "baseVisible": true, "visibleInBattle": true, "unitKey": "GROUP:Horde",
//    "rank": "Upgrades.Horde_Claws.rank", "maxRank": 20, "type": "Blood",
//    "requiredConstruction": "Graveyard", "requiredConstructionLevels": "0:1,10:3",
//    "boostDescriptionFormat": "Add_Int", "basePrices": ["20 * 1.3 ^ n"], "boostUnitDamage": ["2 * n"]}
//
// Every boost list is indexed by the rank (item r is the boost at rank r; rank 0 boosts nothing);
// a list left out has no formula (null in the JSON leaves no list: both register nothing).
// `type` "Blood", "Brains" or "Bones" tags the row's entity with its marker below; any other
// type (a currency key, "Energy") gets none, and the row is then never recomputed, counted as
// available or bought automatically. `currentVisible`, `currentPrice` and `valid` start from the
// row's values and are written by the compute system; only `rank` is saved.

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "data/formulas/FormulaLists.h"
#include "data/formulas/TabrelFormulaList.h"
#include "data/tabrel/TabrelBigDouble.h"
#include "data/tabrel/TabrelField.h"
#include "data/tabrel/TabrelInlineVariable.h"
#include "data/tabrel/TabrelSavedVariable.h"
#include "foundation/globals/InlineVariable.h"
#include "foundation/globals/SavedVariables.h"
#include "foundation/numeric/BigDouble.h"
#include "meta/models/KeyedTabrelTable.h"
#include "meta/upgrades/UpgradeBoostDescriptionFormat.h"

// The 55 boost lists in field order: X(kind, field), kind Float (FormulaFloatList) or BigDouble
// (FormulaBigDoubleList).
#define HM_UPGRADE_BOOST_LISTS(X)                            \
    /* units */                                              \
    X(Float, boostUnitDamage)                                \
    X(Float, boostUnitDamagePercent)                         \
    X(Float, boostUnitHealth)                                \
    X(Float, boostUnitHealthPercent)                         \
    X(Float, boostUnitRegen)                                 \
    X(Float, boostUnitRegenPercent)                          \
    X(Float, boostUnitSpeed)                                 \
    X(Float, boostUnitSpeedPercent)                          \
    X(Float, boostUnitAttackSpeed)                           \
    X(Float, boostUnitAttackSpeedPercent)                    \
    X(Float, boostUnitAttackRange)                           \
    X(Float, boostUnitAttackRangePercent)                    \
    X(Float, boostUnitDeathDamage)                           \
    X(Float, boostUnitDeathDamagePercent)                    \
    X(Float, boostUnitFireResist)                            \
    X(Float, boostUnitFireDuration)                          \
    X(Float, boostCriticalDamageProbability)                 \
    X(Float, boostCriticalDamageMultiplier)                  \
    X(Float, boostBuffOnDamageProbability)                   \
    X(Float, boostBuffOnDamageDuration)                      \
    X(Float, boostBuffOnDeathDamageProbability)              \
    X(Float, boostBuffOnDeathDamageDuration)                 \
    X(Float, boostBuffAssociateDuration)                     \
    X(Float, boostBuffAssociateRadius)                       \
    /* currencies, bone collector capacity, offline banks */ \
    X(BigDouble, boostCurrencyRate)                          \
    X(BigDouble, boostCurrencyRatePercent)                   \
    X(BigDouble, boostCurrencyLimit)                         \
    X(BigDouble, boostCurrencyLimitPercent)                  \
    X(BigDouble, boostBoneCollectorCapacity)                 \
    X(BigDouble, boostOfflineRewardRatePercent)              \
    X(BigDouble, boostOfflineRewardLimitPercent)             \
    /* chances */                                            \
    X(Float, boostChanceBrainsRecover)                       \
    X(Float, boostChanceZombieBecome)                        \
    X(Float, boostChanceNecromancerReborn)                   \
    /* buffs */                                              \
    X(Float, boostBuffDamagePerSecond)                       \
    X(Float, boostBuffHealPerSecond)                         \
    X(Float, boostBuffUnitSpeed)                             \
    X(Float, boostBuffUnitAttackSpeed)                       \
    X(Float, boostBuffUnitDamage)                            \
    X(Float, boostBuffUnitHealth)                            \
    X(Float, boostBuffDamageFrequency)                       \
    X(Float, boostBuffHealFrequency)                         \
    X(Float, boostBuffDamagePerSecondPercent)                \
    X(Float, boostBuffHealPerSecondPercent)                  \
    X(Float, boostBuffUnitSpeedPercent)                      \
    X(Float, boostBuffUnitAttackSpeedPercent)                \
    X(Float, boostBuffUnitDamagePercent)                     \
    X(Float, boostBuffDamageFrequencyPercent)                \
    X(Float, boostBuffHealFrequencyPercent)                  \
    /* bone collector count, zombie auto-spawn, the rest */  \
    X(Float, boostBoneCollectorCount)                        \
    X(BigDouble, boostUnitAutoSpawnCount)                    \
    X(BigDouble, boostUnitAutoSpawnTime)                     \
    X(Float, boostChanceGetExtraBone)                        \
    X(Float, boostSpawnOnDeadProbability)                    \
    X(Float, boostSlowDownProbabilityPercent)

namespace BWK::Hollowmere::ECS::Code::Upgrades {

// The tags of the three kinds the shop and the systems handle.
struct BloodUpgradeMarker {};
struct BrainsUpgradeMarker {};
struct BonesUpgradeMarker {};

struct UpgradeDefComponent {
    using BigDouble = Skerrow::Numeric::BigDouble;
    using FloatList = Brindlewick::QVF::FormulaFloatList;
    using BigDoubleList = Brindlewick::QVF::FormulaBigDoubleList;

    static constexpr const char* kBloodType = "Blood";
    static constexpr const char* kBrainsType = "Brains";
    static constexpr const char* kBonesType = "Bones";
    static constexpr const char* kEnergyType = "Energy";

    std::string key{};
    bool baseVisible = false;
    bool visibleInBattle = false;            // counts for the availability flags
    std::string unitKey{};                   // a unit key or "GROUP:<group>"; empty: no unit boosts
    std::string buffKey{};                   // empty: no buff boosts
    std::string currencyKey{};               // empty: no currency boosts
    std::string offlineRewardCurrencyKey{};  // an offline bank's key; empty: no bank boosts
    Skerrow::InlineVariable<bool> currentVisible{};
    std::shared_ptr<Skerrow::SavedVariableInt> rank{};  // required; the level of every boost
    std::int32_t maxRank = 0;
    std::string type{};                        // "Blood", "Brains", "Bones", "Energy" or a currency key
    std::string requiredConstruction{};        // empty: none
    std::string requiredConstructionLevels{};  // CacheForUpgradeDefComponent.h
    UpgradeBoostDescriptionFormat boostDescriptionFormat = UpgradeBoostDescriptionFormat::Empty;
    std::shared_ptr<BigDoubleList> basePrices = std::make_shared<BigDoubleList>();  // by current rank
    Skerrow::InlineVariable<BigDouble> currentPrice{};

#define HM_UPGRADE_LIST_FIELD(kind, field) std::shared_ptr<kind##List> field = std::make_shared<kind##List>();
    HM_UPGRADE_BOOST_LISTS(HM_UPGRADE_LIST_FIELD)
#undef HM_UPGRADE_LIST_FIELD

    std::string icon{};            // sprite (image asset name)
    std::string secondaryStyle{};  // the shop's style; "Default" when empty
    bool valid = false;            // recomputed this frame and not bought since

    // The lists a description may show, in the order it looks for one (`boostBuffUnitHealth`
    // is not among them). Null entries are lists the JSON left null.
    std::vector<std::shared_ptr<BigDoubleList>> EnumerateAllBigDoubleFormulas() const;
    std::vector<std::shared_ptr<FloatList>> EnumerateAllFloatFormulas() const;
    // The values at `n` and `n + 1` of the first valid list of the two above (big-number lists
    // first), raw (no zero rule). None valid: logs "No boost found for UpgradeDefComponent '<key>'",
    // zeros and false. A list whose text fails throws the list's error.
    bool TryGetBoostValue(int n, BigDouble& current, BigDouble& next) const;
    // CacheForUpgradeDefComponent.h; throws for a bad text.
    std::int32_t GetRequiredConstructionLevelForUpgradeLevel(std::int32_t upgradeLevel) const;

    static constexpr auto TabrelFields() {
        using Skerrow::TabrelEditorV2::TabrelField;
        using D = UpgradeDefComponent;
#define HM_UPGRADE_LIST_TABREL(kind, field) TabrelField(#field, &D::field),
        return std::tuple{TabrelField("key", &D::key),
                          TabrelField("baseVisible", &D::baseVisible),
                          TabrelField("visibleInBattle", &D::visibleInBattle),
                          TabrelField("unitKey", &D::unitKey),
                          TabrelField("buffKey", &D::buffKey),
                          TabrelField("currencyKey", &D::currencyKey),
                          TabrelField("offlineRewardCurrencyKey", &D::offlineRewardCurrencyKey),
                          TabrelField("currentVisible", &D::currentVisible),
                          TabrelField("rank", &D::rank),
                          TabrelField("maxRank", &D::maxRank),
                          TabrelField("type", &D::type),
                          TabrelField("requiredConstruction", &D::requiredConstruction),
                          TabrelField("requiredConstructionLevels", &D::requiredConstructionLevels),
                          TabrelField("boostDescriptionFormat", &D::boostDescriptionFormat),
                          TabrelField("basePrices", &D::basePrices),
                          TabrelField("currentPrice", &D::currentPrice),
                          HM_UPGRADE_BOOST_LISTS(HM_UPGRADE_LIST_TABREL) TabrelField("icon", &D::icon),
                          TabrelField("secondaryStyle", &D::secondaryStyle),
                          TabrelField("valid", &D::valid)};
#undef HM_UPGRADE_LIST_TABREL
    }
};

static_assert(std::tuple_size_v<decltype(UpgradeDefComponent::TabrelFields())> == 16 + 55 + 3,
              "the upgrade row has 16 fields, 55 boost lists and three more");

class UpgradeDataTable final : public Models::KeyedTabrelTable<UpgradeDefComponent, UpgradeDataTable> {};

}  // namespace BWK::Hollowmere::ECS::Code::Upgrades
