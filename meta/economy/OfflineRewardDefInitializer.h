#pragma once
// Turns the offline-bank rows into entities when the logic scene starts: writes each row's
// index and publishes the key lookup (LookupFilter<OfflineRewardDefComponent>). It must stand
// before the upgrades' initializer in the scene installer, which finds banks by key to register
// their boosts at the row index.
//
//   assets/systems/OfflineRewardDefInitializer.json:
//   {"type": "OfflineRewardDefInitializer",
//    "offlineBankDataTable": {"defaultValue": "tables/OfflineBanks", "variant": "globals/AbVariant", "variants": []}}
//
// A row without one of its saved variables throws, naming the bank and the field, and keeps no
// component (the rows after it get none either, as for any failing row).

#include <memory>

#include "data/tabrel/TabrelInitializer.h"
#include "foundation/install/ScriptableAsset.h"
#include "meta/economy/OfflineRewardDefComponent.h"
#include "meta/models/TableProperty.h"

namespace BWK::Hollowmere::ECS::Code::OfflineBank {

class OfflineRewardDefInitializer final : public Velloran::Install::ScriptableAsset,
                                          public Skerrow::TabrelInitializer<OfflineRewardDefComponent> {
public:
    OfflineRewardDefInitializer() = default;
    // Built in code (tests, tools).
    explicit OfflineRewardDefInitializer(Models::TableProperty<OfflineBankDataTable> offlineBankDataTable)
        : offlineBankDataTable_(std::move(offlineBankDataTable)) {}

    void ReadFields(hm::engine::AssetReader& reader) override;

protected:
    const Skerrow::TabrelEditorV2::TabrelTable<OfflineRewardDefComponent>* DataTable() const override {
        return offlineBankDataTable_.Value();
    }
    void SetupDataComponent(hm::ecs::Entity entity, OfflineRewardDefComponent& row, int index) override;
    void SetupLookup(std::shared_ptr<const Skerrow::KeyToEntityDictionary> keyToEntity) override;

private:
    Models::TableProperty<OfflineBankDataTable> offlineBankDataTable_;
};

}  // namespace BWK::Hollowmere::ECS::Code::OfflineBank
