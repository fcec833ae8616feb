#pragma once
// The champion heroes' rows, points, ranks and the hero choice.
//
//   MegaKnightDefInitializer   rows into entities and the key lookup; per row, the rank boosts of
//                              its unit: damage and health in the level form (the rank is the
//                              level). {"type": "MegaKnightDefInitializer", "units": "models/Units",
//                              "dataTable": {"defaultValue": "tables/MegaKnights", ...}}
//   MegaKnightDefComputeSystem while the champion is enabled, a hero at rank 0 gets rank 1.
//                              {"type": "MegaKnightDefComputeSystem", "megaKnightEnabled": "globals/MegaKnightEnabled"}
//   MegaKnightPointsSystem     applies every AddMegaKnightPointsEvent of the frame's batch to the
//                              active hero (`AddPoints`).
//                              {"type": "MegaKnightPointsSystem", "heroKey": "globals/MegaKnightHeroKey",
//                               "addMegaKnightPointsEvent": "globals/AddMegaKnightPointsEvent",
//                               "megaKnightRankUpEvent": "globals/MegaKnightRankUpEvent"}
//   HeroesTypeSystem           the active hero key (empty at start becomes "Mega_Knight") and the
//                              previewed hero of the champion screens (not saved until ApplyHero).
//                              {"type": "HeroesTypeSystem", "heroKey": "globals/MegaKnightHeroKey"}
//
// A row whose unit key has no unit row stops the initializer with the unit model's missing-key
// error; a row without its rank or points variable throws naming the row. An active hero key
// without a row makes AddPoints throw the lookup's error (logged by the group; that batch stops).

#include <memory>
#include <string>

#include "boosts/BoostRegistrations.h"
#include "data/tabrel/TabrelInitializer.h"
#include "foundation/ecs/LookupFilter.h"
#include "foundation/globals/GlobalVariables.h"
#include "foundation/install/ScriptableAsset.h"
#include "meta/champion/MegaKnightDefComponent.h"
#include "meta/champion/MegaKnightEvents.h"
#include "meta/models/TableProperty.h"
#include "meta/models/units/UnitsModel.h"
#include "meta/progression/AddMegaKnightPointsEvent.h"
#include "platform/ecs/System.h"

namespace BWK::Hollowmere::ECS::Code::MegaKnight {

class MegaKnightDefInitializer final : public Velloran::Install::ScriptableAsset,
                                       public Skerrow::TabrelInitializer<MegaKnightDefComponent> {
public:
    MegaKnightDefInitializer() = default;
    // Built in code; the unit model must be initialized and outlive the boosts.
    MegaKnightDefInitializer(Models::TableProperty<MegaKnightDataTable> dataTable, const Units::UnitsModel* units)
        : dataTable_(std::move(dataTable)), units_(units) {}

    void ReadFields(hm::engine::AssetReader& reader) override;

protected:
    const Skerrow::TabrelEditorV2::TabrelTable<MegaKnightDefComponent>* DataTable() const override {
        return dataTable_.Value();
    }
    void SetupDataComponent(hm::ecs::Entity entity, MegaKnightDefComponent& row, int index) override;
    void SetupLookup(std::shared_ptr<const Skerrow::KeyToEntityDictionary> keyToEntity) override;

private:
    Models::TableProperty<MegaKnightDataTable> dataTable_;
    const Units::UnitsModel* units_ = nullptr;
    Boosts::BoostRegistrations registrations_;
};

class MegaKnightDefComputeSystem final : public Velloran::Install::ScriptableAsset, public hm::ecs::UpdateSystem {
public:
    MegaKnightDefComputeSystem() = default;
    explicit MegaKnightDefComputeSystem(Skerrow::Globals::GlobalVariableBool* megaKnightEnabled)
        : megaKnightEnabled_(megaKnightEnabled) {}

    void ReadFields(hm::engine::AssetReader& reader) override;
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Skerrow::Globals::GlobalVariableBool* megaKnightEnabled_ = nullptr;
    hm::ecs::Filter* rows_ = nullptr;
};

class MegaKnightPointsSystem final : public Velloran::Install::ScriptableAsset, public hm::ecs::UpdateSystem {
public:
    static constexpr const char* kTag = "MegaKnightPointsSystem";

    struct Setup {
        Skerrow::Globals::GlobalVariableString* heroKey = nullptr;
        Progression::AddMegaKnightPointsEvent* addMegaKnightPointsEvent = nullptr;
        MegaKnightRankUpEvent* megaKnightRankUpEvent = nullptr;
    };

    MegaKnightPointsSystem() = default;
    explicit MegaKnightPointsSystem(Setup setup) : setup_(setup) {}

    void ReadFields(hm::engine::AssetReader& reader) override;
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

    // Adds to the active hero's points and climbs as many ranks as they pay for, one rank-up
    // event per rank; points past the last rank are dropped. Negative points log the error
    // "MegaKnightPointsSystem pointsToAdd < 0" and change nothing.
    void AddPoints(const Skerrow::Numeric::BigDouble& pointsToAdd);

private:
    Setup setup_;
    std::unique_ptr<Skerrow::LookupFilter<MegaKnightDefComponent>> lookup_;
};

class HeroesTypeSystem final : public Velloran::Install::ScriptableAsset, public hm::ecs::UpdateSystem {
public:
    static constexpr const char* kDefaultHero = "Mega_Knight";

    HeroesTypeSystem() = default;
    explicit HeroesTypeSystem(Skerrow::Globals::GlobalVariableString* heroKey) : heroKey_(heroKey) {}

    void ReadFields(hm::engine::AssetReader& reader) override;
    void OnAwake() override;
    void OnUpdate(float) override {}

    // The previewed hero: reactive, empty while no champion screen shows one.
    const std::string& SelectedHero() const { return selected_.Value(); }
    void SelectHero(std::string hero) { selected_.SetValue(std::move(hero)); }
    // Makes the previewed hero the active one (the saved hero key).
    void ApplyHero();

private:
    Skerrow::Globals::GlobalVariableString* heroKey_ = nullptr;
    hm::reactive::Atom<std::string> selected_{"BWK.Hollowmere.ECS.Code.MegaKnight.HeroesTypeSystem::SelectedHero", ""};
};

}  // namespace BWK::Hollowmere::ECS::Code::MegaKnight
