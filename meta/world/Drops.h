#pragma once
// Drop rows: named reward definitions of the drop pipeline (assets/tables/Drops.json, type
// "DropDataTable"). A location names one per level as its completion chest.
//
//   {"key": "Chest_Location_03", "drop": "drops/Chest_Location_03"}   // a dropDefinition asset
//
// The table model loads each row's definition from the engine's assets as it builds the model
// (a missing or malformed definition fails the build, naming the row) and takes the drop
// controller of the drop-system module. HasDrop asks the controller whether the definition can
// give a drop now; BuildDrop builds it and throws when it has none, so callers ask HasDrop
// first. The table is read directly, not by variant.

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>

#include "data/tabrel/TabrelField.h"
#include "foundation/drops/Drop.h"
#include "foundation/drops/DropController.h"
#include "foundation/drops/ScriptableDropDefinition.h"
#include "foundation/install/ScriptableReferences.h"
#include "meta/models/BaseModel.h"
#include "meta/models/KeyedTabrelTable.h"
#include "meta/models/TabrelTableModel.h"

namespace hm::engine {
class Assets;
}

namespace BWK::Hollowmere::ECS::Code::Drops {

struct DropDef {
    std::string key{};
    std::string drop{};  // the asset name of a drop definition; required

    static constexpr auto TabrelFields() {
        using Skerrow::TabrelEditorV2::TabrelField;
        return std::tuple{TabrelField("key", &DropDef::key), TabrelField("drop", &DropDef::drop)};
    }
};

class DropDataTable final : public Models::KeyedTabrelTable<DropDef, DropDataTable> {};

class DropModel final : public Models::BaseModel {
public:
    DropModel(hm::reactive::Lifetime lifetime, const DropDef& row, std::int32_t index,
              std::shared_ptr<const Velloran::DropSystem::ScriptableDropDefinition> definition,
              Velloran::DropSystem::DropController& dropController)
        : BaseModel(std::move(lifetime), row.key, index),
          def_(row),
          definition_(std::move(definition)),
          dropController_(dropController) {}

    const DropDef& Def() const { return def_; }
    const Velloran::DropSystem::ScriptableDropDefinition& Definition() const { return *definition_; }

    // Throws the controller's error when no builder serves the definition's type.
    bool HasDrop() const { return dropController_.HasDrop(definition_.get()); }
    // Throws NoDropException when the definition has no drop now.
    Velloran::DropSystem::Drop BuildDrop() const { return dropController_.BuildDrop(definition_.get()); }

private:
    const DropDef def_;
    std::shared_ptr<const Velloran::DropSystem::ScriptableDropDefinition> definition_;
    Velloran::DropSystem::DropController& dropController_;
};

// assets/models/Drops.json: {"type": "DropsModel", "dataTable": "tables/Drops"}
class DropsModel final : public Models::TabrelTableModel<DropDef, DropModel> {
public:
    DropsModel() = default;
    // Built in code, or given where definitions and the controller come from (tests, tools);
    // otherwise they are the running engine's assets and the drop-system module's controller.
    DropsModel(const DropDataTable* dataTable, hm::engine::Assets* assets,
               Velloran::DropSystem::DropController* dropController)
        : dataTable_(dataTable), assets_(assets), dropController_(dropController) {}
    void SetDefinitionSource(hm::engine::Assets* assets, Velloran::DropSystem::DropController* dropController) {
        assets_ = assets;
        dropController_ = dropController;
    }

    const Skerrow::TabrelEditorV2::TabrelTable<DropDef>& DataTable() const override;
    // Throws naming the row for a missing definition name or a definition that does not load.
    std::unique_ptr<DropModel> CreateModel(const DropDef& row, std::int32_t index) override;
    void ReadFields(hm::engine::AssetReader& reader) override;

private:
    const DropDataTable* dataTable_ = nullptr;
    hm::engine::Assets* assets_ = nullptr;
    Velloran::DropSystem::DropController* dropController_ = nullptr;
};

}  // namespace BWK::Hollowmere::ECS::Code::Drops
