#pragma once
// Turns the upgrade rows into entities when the logic scene starts and registers every boost
// they drive, the rank being the level (0 or less: nothing; else the list's value at the rank,
// not a running total). Each row's entity carries its kind's tag (UpgradeDefComponent.h); the
// key lookup (LookupFilter<UpgradeDefComponent>) is published last.
//
//   assets/systems/UpgradeDefInitializer.json:
//   {"type": "UpgradeDefInitializer",
//    "upgradeDataTable": {"defaultValue": "tables/Upgrades", "variant": "globals/AbVariant", "variants": []},
//    "unitGroups": "models/UnitGroups", "currencies": "models/Currencies", "units": "models/Units",
//    "buffs": "models/UnitBuffs", "chances": "models/Chances"}
//
// The offline-bank rows must already be entities (their initializer stands before this one):
// bank boosts sit at the bank row's `index`, found by `offlineRewardCurrencyKey`.
//
// Registrations per row, in order, each list only when it has a formula:
//   chances   always: boostChanceBrainsRecover at "Brains_Recover", boostChanceZombieBecome at
//             "Zombie_Become" (both rows must exist)
//   units     per unit `unitKey` names (a group expands in its order): 26 unit lists
//   currency  at `currencyKey`'s row: rate, rate %, limit, limit % (big numbers)
//   collector always at row 0: capacity (big number), count, extra-bone chance
//   bank      at `offlineRewardCurrencyKey`'s bank: rate %, limit % (big numbers)
//   buff      at `buffKey`'s row: 15 buff lists
// `boostUnitAttackSpeed`, `boostUnitDeathDamagePercent`, `boostChanceNecromancerReborn` and
// `boostSlowDownProbabilityPercent` boost nothing (the shop may still describe them).
//
// A saved rank outside [0, maxRank] is clamped when the row is set up (a warning names the key).
// A key without its row (unit, group, currency, buff, chance, bank) throws the model's or the
// lookup's missing-key error, and a row without a rank variable throws naming the row: that row
// keeps no component, the rows after it get none and the lookup is not published. Registrations
// are never removed.

#include <memory>

#include "data/tabrel/TabrelInitializer.h"
#include "foundation/ecs/LookupFilter.h"
#include "foundation/install/ScriptableAsset.h"
#include "meta/economy/CurrenciesModel.h"
#include "meta/economy/OfflineRewardDefComponent.h"
#include "meta/models/TableProperty.h"
#include "meta/models/units/UnitBuffModel.h"
#include "meta/models/units/UnitGroupsModel.h"
#include "meta/models/units/UnitsModel.h"
#include "meta/upgrades/UpgradeDefComponent.h"
#include "meta/world/Chances.h"

namespace BWK::Hollowmere::ECS::Code::Upgrades {

class UpgradeDefInitializer final : public Velloran::Install::ScriptableAsset,
                                    public Skerrow::TabrelInitializer<UpgradeDefComponent> {
public:
    struct Setup {
        const Units::UnitGroupsModel* unitGroups = nullptr;
        const Currencies::CurrenciesModel* currencies = nullptr;
        const Units::UnitsModel* units = nullptr;
        const Units::UnitBuffsModel* buffs = nullptr;
        const Chances::ChancesModel* chances = nullptr;
    };

    UpgradeDefInitializer() = default;
    // Built in code (tests, tools); every model is required and must outlive the boosts (the run).
    UpgradeDefInitializer(Models::TableProperty<UpgradeDataTable> upgradeDataTable, Setup setup)
        : upgradeDataTable_(std::move(upgradeDataTable)), setup_(setup) {}

    void ReadFields(hm::engine::AssetReader& reader) override;
    void OnAwake() override;

protected:
    const Skerrow::TabrelEditorV2::TabrelTable<UpgradeDefComponent>* DataTable() const override {
        return upgradeDataTable_.Value();
    }
    void SetupDataComponent(hm::ecs::Entity entity, UpgradeDefComponent& row, int index) override;
    void SetupLookup(std::shared_ptr<const Skerrow::KeyToEntityDictionary> keyToEntity) override;

private:
    void SetupRow(hm::ecs::Entity entity, UpgradeDefComponent& row);

    Models::TableProperty<UpgradeDataTable> upgradeDataTable_;
    Setup setup_;
    std::unique_ptr<Skerrow::LookupFilter<OfflineBank::OfflineRewardDefComponent>> bankLookup_;
};

}  // namespace BWK::Hollowmere::ECS::Code::Upgrades
