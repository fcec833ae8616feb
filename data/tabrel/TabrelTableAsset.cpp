#include "data/tabrel/TabrelTableAsset.h"

#include <exception>
#include <string>

#include "foundation/globals/ScriptableGlobalVariable.h"
#include "foundation/install/ScriptableAssetSet.h"
#include "platform/engine/assets/AssetException.h"

namespace Skerrow::TabrelEditorV2::detail {
namespace {

// Table references by asset name, answered from the installer's asset set.
class AssetSetReferences final : public ITabrelAssetResolver {
public:
    explicit AssetSetReferences(Velloran::Install::ScriptableAssetSet* set) : set_(set) {}

    TabrelTableBase* FindTable(std::string_view assetName) const override {
        auto* table = dynamic_cast<ITabrelTableAsset*>(Find(assetName));
        return table ? &table->TableBase() : nullptr;
    }
    const IVariantNameSource* FindVariantGlobal(std::string_view assetName) const override {
        auto* global = dynamic_cast<Skerrow::Globals::ScriptableGlobalVariableString*>(Find(assetName));
        return global ? &global->Global() : nullptr;
    }

private:
    Velloran::Install::ScriptableAsset* Find(std::string_view assetName) const {
        return set_ ? set_->Resolve(std::string(assetName)) : nullptr;
    }

    Velloran::Install::ScriptableAssetSet* set_;
};

}  // namespace

void ReadTabrelTableAsset(hm::engine::AssetReader& reader, TabrelTableBase& table,
                          void (*read)(TabrelTableBase& table, const nlohmann::json& document,
                                       const ITabrelAssetResolver& resolver)) {
    // The table loader checks every member itself.
    for (const auto& [key, value] : reader.Json().items()) reader.Skip(key);
    const AssetSetReferences references(dynamic_cast<Velloran::Install::ScriptableAssetSet*>(reader.ReferenceLoader()));
    try {
        read(table, reader.Json(), references);
    } catch (const hm::engine::AssetException& e) {
        if (e.Asset() == reader.AssetName()) throw;  // met again through a cycle of references
        reader.FailHere(e.what());
    } catch (const std::exception& e) {
        reader.FailHere(e.what());
    }
}

}  // namespace Skerrow::TabrelEditorV2::detail
