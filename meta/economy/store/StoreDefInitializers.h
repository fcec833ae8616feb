#pragma once
// Turn the store's rows and categories into entities when the logic scene starts, write each
// row's index and publish their key lookups (LookupFilter<StoreItemDefComponent>,
// LookupFilter<StoreCategoryDefComponent>).
//
//   assets/systems/StoreItemDefInitializer.json:
//   {"type": "StoreItemDefInitializer",
//    "dataTable": {"defaultValue": "tables/Store", "variant": "globals/AbVariant", "variants": []}}
//   assets/systems/StoreCategoryDefInitializer.json: the same with "tables/StoreCategories"
//
// A store row without its five saved variables, or (with an engine running) whose drop
// definitions do not load, throws, naming the row and the field.

#include <memory>

#include "data/tabrel/TabrelInitializer.h"
#include "foundation/install/ScriptableAsset.h"
#include "meta/economy/store/StoreItemDefComponent.h"
#include "meta/models/TableProperty.h"

namespace BWK::Hollowmere::ECS::Code::Store {

class StoreItemDefInitializer final : public Velloran::Install::ScriptableAsset,
                                      public Skerrow::TabrelInitializer<StoreItemDefComponent> {
public:
    StoreItemDefInitializer() = default;
    explicit StoreItemDefInitializer(Models::TableProperty<StoreDataTable> dataTable) : dataTable_(std::move(dataTable)) {}

    void ReadFields(hm::engine::AssetReader& reader) override;

protected:
    const Skerrow::TabrelEditorV2::TabrelTable<StoreItemDefComponent>* DataTable() const override { return dataTable_.Value(); }
    void SetupDataComponent(hm::ecs::Entity entity, StoreItemDefComponent& row, int index) override;
    void SetupLookup(std::shared_ptr<const Skerrow::KeyToEntityDictionary> keyToEntity) override;

private:
    Models::TableProperty<StoreDataTable> dataTable_;
};

class StoreCategoryDefInitializer final : public Velloran::Install::ScriptableAsset,
                                          public Skerrow::TabrelInitializer<StoreCategoryDefComponent> {
public:
    StoreCategoryDefInitializer() = default;
    explicit StoreCategoryDefInitializer(Models::TableProperty<StoreCategoriesDataTable> dataTable)
        : dataTable_(std::move(dataTable)) {}

    void ReadFields(hm::engine::AssetReader& reader) override;

protected:
    const Skerrow::TabrelEditorV2::TabrelTable<StoreCategoryDefComponent>* DataTable() const override {
        return dataTable_.Value();
    }
    void SetupDataComponent(hm::ecs::Entity, StoreCategoryDefComponent& row, int index) override { row.index = index; }
    void SetupLookup(std::shared_ptr<const Skerrow::KeyToEntityDictionary> keyToEntity) override;

private:
    Models::TableProperty<StoreCategoriesDataTable> dataTable_;
};

}  // namespace BWK::Hollowmere::ECS::Code::Store
