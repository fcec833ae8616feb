#pragma once
// Turns the gem-upgrade rows into entities when the logic scene starts and registers their
// big-number boosts, the rank being the level (0 or less: nothing; else the list's value at the
// rank); publishes the key lookup (LookupFilter<HardUpgradeDefComponent>) last.
//
//   assets/systems/HardUpgradeDefInitializer.json:
//   {"type": "HardUpgradeDefInitializer",
//    "hardUpgradeDataTable": {"defaultValue": "tables/HardUpgrades", "variant": "globals/AbVariant", "variants": []},
//    "currencies": "models/Currencies", "zombieCards": "models/ZombieCards", "unitGroups": "models/UnitGroups"}
//
// Per row, in order: at `currencyKey`'s row, boostCurrencyLimitPercent and then
// boostCurrencyRatePercent; per unit `unitKey` names (a group expands in its order),
// boostUnitSpawnCost on the energy cost of the zombie card of that key.
//
// A saved rank outside [0, maxRank] is clamped when the row is set up. A currency, group or card
// key without its row throws the model's missing-key error, and a row without one of its saved
// variables throws naming the row and the field: that row keeps no component, the rows after it
// get none and the lookup is not published. Registrations are never removed.

#include <memory>

#include "data/tabrel/TabrelInitializer.h"
#include "foundation/install/ScriptableAsset.h"
#include "meta/economy/CurrenciesModel.h"
#include "meta/models/TableProperty.h"
#include "meta/models/units/UnitGroupsModel.h"
#include "meta/progression/ZombieCardsModel.h"
#include "meta/upgrades/HardUpgradeDefComponent.h"

namespace BWK::Hollowmere::ECS::Code::Upgrades {

class HardUpgradeDefInitializer final : public Velloran::Install::ScriptableAsset,
                                        public Skerrow::TabrelInitializer<HardUpgradeDefComponent> {
public:
    struct Setup {
        const Currencies::CurrenciesModel* currencies = nullptr;
        const ZombieCollection::ZombieCardsModel* zombieCards = nullptr;
        const Units::UnitGroupsModel* unitGroups = nullptr;
    };

    HardUpgradeDefInitializer() = default;
    // Built in code (tests, tools); the models must outlive the boosts (the run).
    HardUpgradeDefInitializer(Models::TableProperty<HardUpgradeDataTable> hardUpgradeDataTable, Setup setup)
        : hardUpgradeDataTable_(std::move(hardUpgradeDataTable)), setup_(setup) {}

    void ReadFields(hm::engine::AssetReader& reader) override;

protected:
    const Skerrow::TabrelEditorV2::TabrelTable<HardUpgradeDefComponent>* DataTable() const override {
        return hardUpgradeDataTable_.Value();
    }
    void SetupDataComponent(hm::ecs::Entity entity, HardUpgradeDefComponent& row, int index) override;
    void SetupLookup(std::shared_ptr<const Skerrow::KeyToEntityDictionary> keyToEntity) override;

private:
    void SetupRow(HardUpgradeDefComponent& row, int index);

    Models::TableProperty<HardUpgradeDataTable> hardUpgradeDataTable_;
    Setup setup_;
};

}  // namespace BWK::Hollowmere::ECS::Code::Upgrades
