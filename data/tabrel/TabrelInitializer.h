#pragma once
// Turns the rows of a table into entities when its world's systems start: one entity per row of
// the variant the player is in (`VariantApi`), carrying a copy of the row as its component T,
// plus a dictionary from row key to entity handed to `SetupLookup`.
//
// A concrete initializer names its table and the per-row hook; one whose rows need keyed access
// overrides `SetupLookup` to publish the dictionary (TabrelTableExtensions.h):
//
//   class OfferInitializer final : public Skerrow::TabrelInitializer<OfferDefComponent> {
//       const TabrelTable<OfferDefComponent>* DataTable() const override { return table_; }
//       void SetupDataComponent(hm::ecs::Entity, OfferDefComponent& row, int index) override { row.index = index; }
//       void SetupLookup(std::shared_ptr<const KeyToEntityDictionary> lookup) override {
//           TabrelTableExtensions::CreateLookup<OfferDefComponent>(*this, std::move(lookup));
//       }
//   };
//
// Failure: a key that an earlier row has throws ArgumentException from OnAwake (which the systems
// group logs). The rows before it keep their entities and components, the entity made for the
// failing row stays without a component, later rows get none and `SetupLookup` is not called. An
// exception from `SetupDataComponent` ends OnAwake the same way, after that row's component was
// set. Nothing here removes the entities: they live as long as the world.

#include <memory>
#include <string>

#include "data/tabrel/TabrelTable.h"
#include "foundation/ecs/KeyToEntityDictionary.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/ecs/System.h"
#include "platform/ecs/World.h"

namespace Skerrow {

template <typename T>
class TabrelInitializer : public hm::ecs::Initializer {
public:
    void OnAwake() override {
        const TabrelEditorV2::TabrelTable<T>* table = DataTable();
        if (table == nullptr) throw hm::core::InvalidOperationException("TabrelInitializer has no data table");
        auto keyToEntity = std::make_shared<KeyToEntityDictionary>();
        const auto api = table->VariantApi();
        const auto& rows = api.Items();
        for (size_t i = 0; i < rows.size(); ++i) {
            const T& row = rows[i];
            const std::string& key = api.SelectKey(row);
            const hm::ecs::Entity entity = World().CreateEntity();
            keyToEntity->Add(key, entity);  // throws on a duplicate key
            T& component = entity.Set<T>(row);
            SetupDataComponent(entity, component, static_cast<int>(i));
        }
        SetupLookup(std::move(keyToEntity));
    }

protected:
    // The table to read; null is an error.
    virtual const TabrelEditorV2::TabrelTable<T>* DataTable() const = 0;
    // Per-row hook: `component` is the row component on `entity`, changeable in place; `index` is
    // the row's position in the table that was read (the variant's, when one is in force).
    virtual void SetupDataComponent(hm::ecs::Entity entity, T& component, int index) = 0;
    // Receives the finished dictionary. This default publishes nothing and says so.
    virtual void SetupLookup(std::shared_ptr<const KeyToEntityDictionary> keyToEntityLookup) {
        (void)keyToEntityLookup;
        const TabrelEditorV2::TabrelTable<T>* table = DataTable();
        hm::core::Log::Warning("Data table \"" + (table ? table->name() : std::string()) +
                               "\" hasn't lookup dictionary");
    }
};

}  // namespace Skerrow
