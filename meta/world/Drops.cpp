/*
 * Builds drop models from table rows, resolving each row's definition and the drop controller
 * while the model is created. Sources given in code take precedence over the running engine and
 * the drop-system module.
 */
#include "meta/world/Drops.h"

#include "data/tabrel/TabrelTableAsset.h"
#include "foundation/drops/module/DropSystemModule.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/Engine.h"
#include "platform/engine/assets/Assets.h"

namespace BWK::Hollowmere::ECS::Code::Drops {

const Skerrow::TabrelEditorV2::TabrelTable<DropDef>& DropsModel::DataTable() const {
    if (dataTable_ == nullptr) throw hm::core::InvalidOperationException("DropsModel '" + Name() + "' has no table");
    return *dataTable_;
}

std::unique_ptr<DropModel> DropsModel::CreateModel(const DropDef& row, std::int32_t index) {
    const std::string where = "Drop '" + row.key + "' of DropsModel '" + Name() + "'";
    if (row.drop.empty()) throw hm::core::InvalidOperationException(where + " names no drop definition");
    hm::engine::Assets* assets = assets_;
    // The engine is consulted only when no assets were given; with no current engine either, the
    // row fails below.
    if (assets == nullptr)
        if (hm::engine::Engine* engine = hm::engine::Engine::Current()) assets = &engine->GetAssets();
    if (assets == nullptr)
        throw hm::core::InvalidOperationException(where + ": no engine assets to load '" + row.drop + "' from");
    // Declared outside the try block so the loaded definition outlives it and can be moved into
    // the model.
    std::shared_ptr<const Velloran::DropSystem::ScriptableDropDefinition> definition;
    try {
        definition = assets->Load<Velloran::DropSystem::ScriptableDropDefinition>(row.drop);
    } catch (const std::exception& e) {
        // Rethrown with the row and table names in front, keeping the loader's own message.
        throw hm::core::InvalidOperationException(where + ": cannot load its drop definition: " + e.what());
    }
    // The model stores this as a reference, so the controller must outlive every model built here.
    Velloran::DropSystem::DropController& controller =
        dropController_ ? *dropController_
                        : Velloran::DropSystem::Module::DropSystemModule::Instance().DropController();
    return std::make_unique<DropModel>(Lifetime(), row, index, std::move(definition), controller);
}

void DropsModel::ReadFields(hm::engine::AssetReader& reader) {
    dataTable_ = &Skerrow::TabrelEditorV2::TabrelTableAsset<DropDataTable>::Read(reader, "dataTable");
}

}  // namespace BWK::Hollowmere::ECS::Code::Drops
