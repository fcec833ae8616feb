#pragma once
// The construction row (assets/tables/Constructions.json, type "ConstructionDataTable"): one
// building of the city map, its ranks, what each rank costs and how long it takes, and the
// variables that hold its state in the saved game.
//
// The per-rank lists are read at the current rank (`list[Rank]`; past the last entry the last
// one repeats):
//   baseBuildTimes[r]     seconds to build rank r + 1
//   basePrices...[r]      the price of rank r + 1 in the location's energy, blood, brains, bones
//   levelLocks[r]         the location level (1-based) needed to begin rank r + 1
//
//   {"key": "Graveyard", "maxRank": 10, "baseVisible": true, "baseBuildTimes": ["10", "60 * n"],
//    "basePricesEnergy": ["0"], "basePricesBlood": ["40 + 30 * n"], ..., "levelLocks": ["n"],
//    "battleLocation": "Location", "rouletteKey": "", "constructionPrefab": "views/Graveyard",
//    "rank": "globals/constructions/Graveyard", "isBuilding": "Constructions.Graveyard.isBuilding",
//    "buildProgressTime": "Constructions.Graveyard.buildProgressTime",
//    "lastUpdateTime": "Constructions.Graveyard.lastUpdateTime"}

#include <memory>
#include <string>
#include <tuple>

#include "data/formulas/FormulaLists.h"
#include "data/formulas/TabrelFormulaList.h"
#include "data/tabrel/TabrelField.h"
#include "data/tabrel/TabrelGlobalReference.h"
#include "data/tabrel/TabrelSavedVariable.h"
#include "foundation/globals/GlobalVariables.h"
#include "foundation/globals/SavedVariables.h"
#include "meta/models/KeyedTabrelTable.h"

namespace BWK::Hollowmere::ECS::Code::Construction {

struct ConstructionDef {
    using IntList = std::shared_ptr<Brindlewick::QVF::FormulaIntList>;
    using BigList = std::shared_ptr<Brindlewick::QVF::FormulaBigDoubleList>;

    std::string key{};            // unique; the model's key
    std::int32_t maxRank = 0;     // the highest rank
    bool baseVisible = false;     // shown in the city; the bot begins only visible ones
    IntList baseBuildTimes{};     // seconds per rank
    BigList basePricesEnergy{};   // per rank
    BigList basePricesBlood{};    // per rank
    BigList basePricesBrains{};   // per rank
    BigList basePricesBones{};    // per rank
    IntList levelLocks{};         // per rank: location level (1-based) needed to begin it
    std::string battleLocation{}; // a won level of this location begins the next rank for free
    std::string rouletteKey{};    // kept for the data; no rule reads it
    std::string constructionPrefab{};  // the look on the level map: a view template's asset name
    Skerrow::Globals::GlobalVariableInt* rank = nullptr;        // auto-saved; 0 to maxRank; required
    std::shared_ptr<Skerrow::SavedVariableBool> isBuilding{};    // required
    std::shared_ptr<Skerrow::SavedVariableInt> buildProgressTime{};  // seconds; required
    std::shared_ptr<Skerrow::SavedVariableDateTime> lastUpdateTime{};  // local time; required

    static constexpr auto TabrelFields() {
        using Skerrow::TabrelEditorV2::TabrelField;
        using D = ConstructionDef;
        return std::tuple{TabrelField("key", &D::key),
                          TabrelField("maxRank", &D::maxRank),
                          TabrelField("baseVisible", &D::baseVisible),
                          TabrelField("baseBuildTimes", &D::baseBuildTimes),
                          TabrelField("basePricesEnergy", &D::basePricesEnergy),
                          TabrelField("basePricesBlood", &D::basePricesBlood),
                          TabrelField("basePricesBrains", &D::basePricesBrains),
                          TabrelField("basePricesBones", &D::basePricesBones),
                          TabrelField("levelLocks", &D::levelLocks),
                          TabrelField("battleLocation", &D::battleLocation),
                          TabrelField("rouletteKey", &D::rouletteKey),
                          TabrelField("constructionPrefab", &D::constructionPrefab),
                          TabrelField("rank", &D::rank),
                          TabrelField("isBuilding", &D::isBuilding),
                          TabrelField("buildProgressTime", &D::buildProgressTime),
                          TabrelField("lastUpdateTime", &D::lastUpdateTime)};
    }
};

class ConstructionDataTable final : public Models::KeyedTabrelTable<ConstructionDef, ConstructionDataTable> {};

}  // namespace BWK::Hollowmere::ECS::Code::Construction
