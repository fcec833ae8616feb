#pragma once
// The construction table model: one ConstructionModel per row, the builders, and what the
// begin and finish flows ask of all constructions together.
//
//   assets/models/Constructions.json:
//   {"type": "ConstructionsModel",
//    "dataTable": {"defaultValue": "tables/Constructions", "variant": "globals/AbVariant", "variants": []},
//    "currencies": "models/Currencies", "hardCurrencies": "models/HardCurrencies",
//    "maxBuildingCount": "globals/BuildersCount", "buildCostMultiplier": "globals/ConstructionFinishGemMultiplier",
//    "constructionStartedEvent": "globals/ConstructionStartedEvent",
//    "constructionCompletedEvent": "globals/ConstructionCompletedEvent", "locationKey": "globals/LocationKey"}
//
// It is also the currencies' view of construction ranks (IConstructionRanks) and the level map's
// catalogue of constructions (IConstructionCatalogue). The current
// location is read from the key lookup of the location rows in the default world (made when the
// logic scene starts); before that, location reads throw the lookup's error.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/ecs/LookupFilter.h"
#include "foundation/install/ScriptableReferences.h"
#include "meta/economy/ConstructionModel.h"
#include "meta/economy/IConstructionCatalogue.h"
#include "meta/economy/IConstructionRanks.h"
#include "meta/models/TableProperty.h"
#include "meta/models/TabrelTableModel.h"
#include "platform/ecs/World.h"

namespace BWK::Hollowmere::ECS::Code::Construction {

class ConstructionsModel final : public Models::TabrelTableModel<ConstructionDef, ConstructionModel>,
                                 public Currencies::IConstructionRanks,
                                 public Currencies::IConstructionCatalogue {
public:
    static constexpr const char* kTypeName = "BWK.Hollowmere.ECS.Code.Construction.ConstructionsModel";

    struct Setup {
        const Currencies::CurrenciesModel* currencies = nullptr;
        const Currencies::HardCurrenciesModel* hardCurrencies = nullptr;
        Skerrow::Globals::GlobalVariableInt* maxBuildingCount = nullptr;  // the builders
        Skerrow::Globals::GlobalVariableFloat* buildCostMultiplier = nullptr;
        ConstructionStartedEvent* constructionStartedEvent = nullptr;
        ConstructionCompletedEvent* constructionCompletedEvent = nullptr;
        Skerrow::Globals::GlobalVariableString* locationKey = nullptr;
    };

    ConstructionsModel() = default;
    // Built in code (tests, tools); every Setup field is required.
    ConstructionsModel(Models::TableProperty<ConstructionDataTable> dataTable, Setup setup)
        : dataTable_(std::move(dataTable)), setup_(setup) {}

    const Setup& Wiring() const { return setup_; }

    const Skerrow::TabrelEditorV2::TabrelTable<ConstructionDef>& DataTable() const override {
        return *dataTable_.Value();
    }
    std::unique_ptr<ConstructionModel> CreateModel(const ConstructionDef& row, std::int32_t index) override;
    void ReadFields(hm::engine::AssetReader& reader) override;

    // ---- Computed ----
    // A builder is free: fewer models build than the builders count.
    bool CanBeginConstruction() const;
    bool HasBuildingConstruction() const;
    // The building model with the lowest gem price, the earlier row on a tie; none when nothing builds.
    std::optional<std::string> CheapestToFinishConstruction() const;

    // IConstructionRanks: the rank of `key` (throws the missing-key error).
    std::int32_t ConstructionRank(std::string_view key) const override { return Get(key).Rank(); }

    // IConstructionCatalogue: every row in table order, with its rank and unlock level now.
    std::vector<Currencies::ConstructionCatalogueEntry> CatalogueEntries() const override;
    bool HasConstruction(std::string_view key) const override { return Has(key); }

    // The key lookup of the location rows; in the default world unless a test set another.
    const Skerrow::LookupFilter<Locations::LocationDefComponent>& LocationLookup() const;
    // Tests: the world holding the location rows; call before the first location read.
    void SetWorld(hm::ecs::World& world) { world_ = &world; }

private:
    Models::TableProperty<ConstructionDataTable> dataTable_;
    Setup setup_;
    hm::ecs::World* world_ = nullptr;
    mutable std::unique_ptr<Skerrow::LookupFilter<Locations::LocationDefComponent>> locationLookup_;
    Models::ModelProperty<bool> canBeginConstruction_, hasBuildingConstruction_;
    Models::ModelProperty<std::optional<std::string>> cheapestToFinishConstruction_;
};

}  // namespace BWK::Hollowmere::ECS::Code::Construction
