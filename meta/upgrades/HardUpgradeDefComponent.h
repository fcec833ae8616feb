#pragma once
// A gem upgrade (assets/tables/HardUpgrades.json, type "HardUpgradeDataTable"): a ranked
// improvement bought with a gem currency in the gem shop. Its saved `rank` is the level of its
// big-number boosts on currency limits and rates and on zombie cards' energy cost
// (HardUpgradeDefInitializer.h); HardUpgradeSystems.h recomputes and buys it.
//
//   {"key": "Deep_Veins", "index": 0, "maxRank": 5, "baseVisible": true, "unitKey": "",
//    "type": "Gems", "visibleInHardShop": true, "requiredConstruction": "Blood_Bank",
//    "requiredConstructionLevels": "", "price": ["20 + 20 * n"], "currencyKey": "Blood",
//    "boostDescriptionFormat": "Add_Percent", "boostCurrencyLimitPercent": ["10 * n"],
//    "rank": "HardUpgrades.Deep_Veins.rank", "currentVisible": "HardUpgrades.Deep_Veins.currentVisible",
//    "currentPrice": "HardUpgrades.Deep_Veins.currentPrice"}
//
// Unlike an upgrade, its visibility and price are saved variables too, and visibility is no
// condition of a purchase (the shop tests it itself). `index` is written at set-up.

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "data/formulas/FormulaLists.h"
#include "data/formulas/TabrelFormulaList.h"
#include "data/tabrel/TabrelField.h"
#include "data/tabrel/TabrelSavedVariable.h"
#include "foundation/globals/SavedVariables.h"
#include "foundation/numeric/BigDouble.h"
#include "meta/models/KeyedTabrelTable.h"
#include "meta/upgrades/UpgradeBoostDescriptionFormat.h"

namespace BWK::Hollowmere::ECS::Code::Upgrades {

struct HardUpgradeDefComponent {
    using BigDouble = Skerrow::Numeric::BigDouble;
    using FloatList = Brindlewick::QVF::FormulaFloatList;
    using BigDoubleList = Brindlewick::QVF::FormulaBigDoubleList;
    using PriceList = Brindlewick::QVF::FormulaProtectedIntList;

    std::string key{};
    std::int32_t index = 0;  // the row index; written at set-up
    std::int32_t maxRank = 0;
    bool baseVisible = false;
    std::string unitKey{};  // a unit key or "GROUP:<group>": their zombie cards' energy cost
    std::string type{};     // the gem currency that pays ("Gems")
    bool visibleInHardShop = false;
    std::string requiredConstruction{};
    std::string requiredConstructionLevels{};                          // CacheForUpgradeDefComponent.h
    std::shared_ptr<PriceList> price = std::make_shared<PriceList>();  // gems, by current rank
    std::string currencyKey{};  // the currency of the limit and rate boosts; empty: none
    UpgradeBoostDescriptionFormat boostDescriptionFormat = UpgradeBoostDescriptionFormat::Empty;
    std::shared_ptr<BigDoubleList> boostUnitSpawnCost = std::make_shared<BigDoubleList>();
    std::shared_ptr<BigDoubleList> boostCurrencyLimitPercent = std::make_shared<BigDoubleList>();
    std::shared_ptr<BigDoubleList> boostCurrencyRatePercent = std::make_shared<BigDoubleList>();
    std::string icon{};                                            // sprite (image asset name)
    std::shared_ptr<Skerrow::SavedVariableInt> rank{};             // required
    std::shared_ptr<Skerrow::SavedVariableBool> currentVisible{};  // required
    std::shared_ptr<Skerrow::SavedVariableInt> currentPrice{};     // required; what a purchase spends
    bool valid = false;                                            // recomputed this frame and not bought since

    // The three boost lists, in the description's order (null entries: lists the JSON left null).
    std::vector<std::shared_ptr<BigDoubleList>> EnumerateAllBigDoubleFormulas() const {
        return {boostUnitSpawnCost, boostCurrencyLimitPercent, boostCurrencyRatePercent};
    }
    // Always empty: a gem upgrade has no float lists.
    std::vector<std::shared_ptr<FloatList>> EnumerateAllFloatFormulas() const { return {}; }
    // As UpgradeDefComponent's; the error reads "No boost found for HardUpgradeDefComponent '<key>'".
    bool TryGetBoostValue(int n, BigDouble& current, BigDouble& next) const;
    std::int32_t GetRequiredConstructionLevelForUpgradeLevel(std::int32_t upgradeLevel) const;

    static constexpr auto TabrelFields() {
        using Skerrow::TabrelEditorV2::TabrelField;
        using D = HardUpgradeDefComponent;
        return std::tuple{TabrelField("key", &D::key),
                          TabrelField("index", &D::index),
                          TabrelField("maxRank", &D::maxRank),
                          TabrelField("baseVisible", &D::baseVisible),
                          TabrelField("unitKey", &D::unitKey),
                          TabrelField("type", &D::type),
                          TabrelField("visibleInHardShop", &D::visibleInHardShop),
                          TabrelField("requiredConstruction", &D::requiredConstruction),
                          TabrelField("requiredConstructionLevels", &D::requiredConstructionLevels),
                          TabrelField("price", &D::price),
                          TabrelField("currencyKey", &D::currencyKey),
                          TabrelField("boostDescriptionFormat", &D::boostDescriptionFormat),
                          TabrelField("boostUnitSpawnCost", &D::boostUnitSpawnCost),
                          TabrelField("boostCurrencyLimitPercent", &D::boostCurrencyLimitPercent),
                          TabrelField("boostCurrencyRatePercent", &D::boostCurrencyRatePercent),
                          TabrelField("icon", &D::icon),
                          TabrelField("rank", &D::rank),
                          TabrelField("currentVisible", &D::currentVisible),
                          TabrelField("currentPrice", &D::currentPrice),
                          TabrelField("valid", &D::valid)};
    }
};

class HardUpgradeDataTable final : public Models::KeyedTabrelTable<HardUpgradeDefComponent, HardUpgradeDataTable> {};

}  // namespace BWK::Hollowmere::ECS::Code::Upgrades
