#pragma once
// Turns the currency-shop rows into entities when the logic scene starts: writes each row's
// index, resets its offer flag `currentEnabled` from `baseEnabled` (every start), and publishes
// the key lookup (LookupFilter<CurrenciesStoreItemDefComponent>).
//
//   assets/systems/CurrenciesStoreDefInitializer.json:
//   {"type": "CurrenciesStoreDefInitializer",
//    "dataTable": {"defaultValue": "tables/CurrenciesStore", "variant": "globals/AbVariant", "variants": []}}
//
// A row without its four saved variables, or (with an engine running) whose drop definitions do
// not load, throws, naming the row and the field.

#include <memory>

#include "data/tabrel/TabrelInitializer.h"
#include "foundation/install/ScriptableAsset.h"
#include "meta/economy/store/CurrenciesStoreItemDefComponent.h"
#include "meta/models/TableProperty.h"

namespace BWK::Hollowmere::ECS::Code::CurrenciesStore {

class CurrenciesStoreDefInitializer final : public Velloran::Install::ScriptableAsset,
                                            public Skerrow::TabrelInitializer<CurrenciesStoreItemDefComponent> {
public:
    CurrenciesStoreDefInitializer() = default;
    explicit CurrenciesStoreDefInitializer(Models::TableProperty<CurrenciesStoreDataTable> dataTable)
        : dataTable_(std::move(dataTable)) {}

    void ReadFields(hm::engine::AssetReader& reader) override;

protected:
    const Skerrow::TabrelEditorV2::TabrelTable<CurrenciesStoreItemDefComponent>* DataTable() const override {
        return dataTable_.Value();
    }
    void SetupDataComponent(hm::ecs::Entity entity, CurrenciesStoreItemDefComponent& row, int index) override;
    void SetupLookup(std::shared_ptr<const Skerrow::KeyToEntityDictionary> keyToEntity) override;

private:
    Models::TableProperty<CurrenciesStoreDataTable> dataTable_;
};

}  // namespace BWK::Hollowmere::ECS::Code::CurrenciesStore
