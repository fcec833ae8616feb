#pragma once
// Turns the location rows into entities when the logic scene starts: writes each row's index,
// registers its 27 level-driven boosts on the human units, and publishes the key lookup
// (LookupFilter<LocationDefComponent>).
//
//   assets/systems/LocationDefInitializer.json:
//   {"type": "LocationDefInitializer",
//    "locationDataTable": {"defaultValue": "tables/Locations", "variant": "globals/AbVariant", "variants": []},
//    "units": "models/Units"}
//
// Boosts: the unit models of the seventeen boosted units are all looked up first, so a missing
// unit fails before the row registers anything; then each list registers one float boost
// (damage, health or death-damage additive marker) at the unit's row index, driven by the row's
// own `currentIndex`: 0 while it is 0 or less, the list's value at that index otherwise. A list
// without texts (or left out) registers nothing. Boosts of every location add up on a unit,
// each following its own location's level. A row without `currentIndex` throws, naming it.

#include <memory>

#include "data/tabrel/TabrelInitializer.h"
#include "foundation/install/ScriptableAsset.h"
#include "meta/models/TableProperty.h"
#include "meta/models/units/UnitsModel.h"
#include "meta/world/LocationDefComponent.h"

namespace BWK::Hollowmere::ECS::Code::Locations {

class LocationDefInitializer final : public Velloran::Install::ScriptableAsset,
                                     public Skerrow::TabrelInitializer<LocationDefComponent> {
public:
    LocationDefInitializer() = default;
    // Built in code (tests, tools).
    LocationDefInitializer(Models::TableProperty<LocationDataTable> locationDataTable, const Units::UnitsModel* units)
        : locationDataTable_(std::move(locationDataTable)), units_(units) {}

    void ReadFields(hm::engine::AssetReader& reader) override;

    // Registers the row's boosts (see the header comment).
    static void RegisterBoosts(const LocationDefComponent& row, const Units::UnitsModel& units);

protected:
    const Skerrow::TabrelEditorV2::TabrelTable<LocationDefComponent>* DataTable() const override {
        return locationDataTable_.Value();
    }
    void SetupDataComponent(hm::ecs::Entity entity, LocationDefComponent& row, int index) override;
    void SetupLookup(std::shared_ptr<const Skerrow::KeyToEntityDictionary> keyToEntity) override;

private:
    Models::TableProperty<LocationDataTable> locationDataTable_;
    const Units::UnitsModel* units_ = nullptr;
};

}  // namespace BWK::Hollowmere::ECS::Code::Locations
