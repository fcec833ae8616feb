/*
 * Builds the construction models from the data table and answers the questions that span all of
 * them: whether a builder is free, whether anything is being built and which build costs the
 * fewest gems to finish. Each model gets a pointer back to this table, through which it asks for
 * free builders and the location lookup, so the table must outlive its models. The answers come
 * from scanning the models' own state; no separate count of builds is kept here.
 */
#include "meta/economy/ConstructionsModel.h"

#include "foundation/ecs/LookupExtensions.h"
#include "foundation/globals/ScriptableGlobalVariable.h"
#include "meta/economy/CurrenciesModel.h"
#include "meta/economy/HardCurrencyModel.h"

namespace BWK::Hollowmere::ECS::Code::Construction {

using Skerrow::Globals::ScriptableGlobal;

// Copies the setup pointers into the model, so setup_ must be filled before the first row is
// created: ConstructionModel throws for a null one, and later changes to setup_ do not reach
// existing models. The builder limit is not handed over, because the models ask this table
// instead.
std::unique_ptr<ConstructionModel> ConstructionsModel::CreateModel(const ConstructionDef& row, std::int32_t index) {
    return std::make_unique<ConstructionModel>(
        Lifetime(), row, index,
        ConstructionModel::Wiring{.constructions = this,
                                  .currencies = setup_.currencies,
                                  .hardCurrencies = setup_.hardCurrencies,
                                  .buildCostMultiplier = setup_.buildCostMultiplier,
                                  .locationKey = setup_.locationKey,
                                  .constructionStartedEvent = setup_.constructionStartedEvent,
                                  .constructionCompletedEvent = setup_.constructionCompletedEvent});
}

// Fills the pointers that CreateModel passes on, plus the builder limit used here. The two table
// models can come back null and are tested, while the globals arrive as references whose addresses
// are kept.
void ConstructionsModel::ReadFields(hm::engine::AssetReader& reader) {
    dataTable_ = Models::ReadTableProperty<ConstructionDataTable>(reader, "dataTable");
    setup_.currencies = Velloran::Install::ReadReference<Currencies::CurrenciesModel>(reader, "currencies");
    if (setup_.currencies == nullptr) reader.Fail("currencies", "needs the currency table model");
    setup_.hardCurrencies = Velloran::Install::ReadReference<Currencies::HardCurrenciesModel>(reader, "hardCurrencies");
    if (setup_.hardCurrencies == nullptr) reader.Fail("hardCurrencies", "needs the hard-currency table model");
    setup_.maxBuildingCount = &ScriptableGlobal<Skerrow::Globals::GlobalVariableInt>::Read(reader, "maxBuildingCount");
    setup_.buildCostMultiplier =
        &ScriptableGlobal<Skerrow::Globals::GlobalVariableFloat>::Read(reader, "buildCostMultiplier");
    setup_.constructionStartedEvent = &ScriptableGlobal<ConstructionStartedEvent>::Read(reader, "constructionStartedEvent");
    setup_.constructionCompletedEvent =
        &ScriptableGlobal<ConstructionCompletedEvent>::Read(reader, "constructionCompletedEvent");
    setup_.locationKey = &ScriptableGlobal<Skerrow::Globals::GlobalVariableString>::Read(reader, "locationKey");
}

// Tells only whether a builder is free; rank, level and price are the model's own checks. With a
// limit of 2, one running build gives 1 < 2 and true, two give false, and a limit of 0 is false
// even when nothing is being built.
bool ConstructionsModel::CanBeginConstruction() const {
    return canBeginConstruction_.Get(*this, kTypeName, "CanBeginConstruction", [this] {
        std::int32_t building = 0;
        for (const ConstructionModel* model : Values())
            if (model->IsBuilding()) ++building;
        return building < setup_.maxBuildingCount->Value();
    });
}

bool ConstructionsModel::HasBuildingConstruction() const {
    return hasBuildingConstruction_.Get(*this, kTypeName, "HasBuildingConstruction", [this] {
        // Stops at the first running build, since the number does not matter here.
        for (const ConstructionModel* model : Values())
            if (model->IsBuilding()) return true;
        return false;
    });
}

std::optional<std::string> ConstructionsModel::CheapestToFinishConstruction() const {
    return cheapestToFinishConstruction_.Get(*this, kTypeName, "CheapestToFinishConstruction", [this] {
        const ConstructionModel* cheapest = nullptr;
        for (const ConstructionModel* model : Values()) {
            // Idle models must be skipped, because GemsFinishPrice gives a price for them too.
            if (!model->IsBuilding()) continue;
            // The strict comparison keeps the earlier row on a tie: prices 5, 3, 3 choose the
            // second row.
            if (cheapest == nullptr || model->GemsFinishPrice() < cheapest->GemsFinishPrice()) cheapest = model;
        }
        // Returns the key and not the model pointer; an empty result means that nothing is being
        // built.
        return cheapest ? std::optional<std::string>(cheapest->Key()) : std::nullopt;
    });
}

// Takes a fresh snapshot of the rows at each call, invisible ones included with their flag.
// RequiredLevel throws for a row without level locks, and then no list is returned.
std::vector<Currencies::ConstructionCatalogueEntry> ConstructionsModel::CatalogueEntries() const {
    std::vector<Currencies::ConstructionCatalogueEntry> entries;
    entries.reserve(Values().size());
    for (const ConstructionModel* model : Values())
        entries.push_back({.key = model->Def().key,
                           .baseVisible = model->IsVisible(),
                           .rank = model->Rank(),
                           .requiredLevel = model->RequiredLevel(),
                           .constructionPrefab = model->ConstructionPrefab()});
    return entries;
}

// Creates the lookup on first use and keeps it, which fixes the choice between world_ and the
// default world at that moment. The table owns the lookup, so callers must not hold the reference
// longer than the table lives.
const Skerrow::LookupFilter<Locations::LocationDefComponent>& ConstructionsModel::LocationLookup() const {
    if (!locationLookup_) {
        hm::ecs::World& world = world_ ? *world_ : hm::ecs::World::Default();
        locationLookup_ = std::make_unique<Skerrow::LookupFilter<Locations::LocationDefComponent>>(
            Skerrow::LookupExtensions::FilterLookup<Locations::LocationDefComponent>(world));
    }
    return *locationLookup_;
}

}  // namespace BWK::Hollowmere::ECS::Code::Construction
