#pragma once
// A game-data table as a scriptable asset, so module, provider and model assets can name it and
// the installer's asset set owns it for the run:
//
//   assets/tables/Products.json:      {"type": "ProductDataTable", "items": [...]}
//   assets/providers/Dummy.json:      {"type": "DummyPurchasingProvider", "productDataTable": "tables/Products"}
//   const ProductDataTable& table = TabrelTableAsset<ProductDataTable>::Read(reader, "productDataTable");
//
// The document is the table loader's (TabrelJson.h). Its references are names of assets of the
// same set: "variants" and "baseTable" name other table assets ("tables/B [Units]"), and
// "variantName" names a string global variable asset ("globals/AbVariant"), which then selects
// the variant of `VariantApi`. Unlike the stand-alone loader, a reference to a missing asset or to
// one of another kind is an error naming the field. The table is named after the asset's last part
// ("B [Units]"), so the variant naming of TabrelTableBase applies. The data layer's tables are
// registered by `RegisterDataTableAssets` (DataTableTypes.h); a layer above registers its own with
// `TabrelTableAsset<UnitDataTable>::Register("UnitDataTable")`.

#include <string>
#include <string_view>

#include "data/tabrel/ITabrelAssetResolver.h"
#include "data/tabrel/TabrelJson.h"
#include "data/tabrel/TabrelTableBase.h"
#include "foundation/install/ModuleRegistry.h"
#include "foundation/install/ScriptableAsset.h"
#include "foundation/install/ScriptableReferences.h"
#include "platform/engine/assets/AssetReader.h"

namespace Skerrow::TabrelEditorV2 {

// What the table references of an asset set resolve to, whatever the row type.
class ITabrelTableAsset {
public:
    virtual ~ITabrelTableAsset() = default;
    virtual TabrelTableBase& TableBase() = 0;
    const TabrelTableBase& TableBase() const { return const_cast<ITabrelTableAsset*>(this)->TableBase(); }
};

namespace detail {

// Reads `table` from the reader's document, resolving its references through the reader's
// asset set. Throws hm::engine::AssetException naming the asset and field.
void ReadTabrelTableAsset(hm::engine::AssetReader& reader, TabrelTableBase& table,
                          void (*read)(TabrelTableBase& table, const nlohmann::json& document,
                                       const ITabrelAssetResolver& resolver));
// Fails field `key`, which names `asset` where a table of type `expected` belongs.
[[noreturn]] void FailNotThisTable(const hm::engine::AssetReader& reader, std::string_view key,
                                   const Velloran::Install::ScriptableAsset& asset, const std::string& expected);

}  // namespace detail

template <typename TTable>
class TabrelTableAsset final : public Velloran::Install::ScriptableAsset, public ITabrelTableAsset {
public:
    const TTable& Table() const { return table_; }
    TTable& Table() { return table_; }
    TabrelTableBase& TableBase() override { return table_; }

    void ReadFields(hm::engine::AssetReader& reader) override {
        table_.SetName(Name());
        detail::ReadTabrelTableAsset(reader, table_, [](TabrelTableBase& table, const nlohmann::json& document,
                                                        const ITabrelAssetResolver& resolver) {
            ReadTabrelTable(static_cast<TTable&>(table), document, resolver);
        });
    }

    // The table a field of another asset names; a missing or null reference, or an asset that is
    // no table of this type, is an asset error.
    static const TTable& Read(const hm::engine::AssetReader& reader, std::string_view key) {
        const auto* asset = Velloran::Install::ReadReference<Velloran::Install::ScriptableAsset>(reader, key);
        if (asset == nullptr) reader.Fail(key, "needs a table");
        const auto* typed = dynamic_cast<const TabrelTableAsset*>(asset);
        if (typed == nullptr) detail::FailNotThisTable(reader, key, *asset, Velloran::Install::SimpleTypeName<TTable>());
        return typed->Table();
    }

    // Makes `typeName` ("UnitDataTable") the asset type of tables of TTable.
    static void Register(const std::string& typeName) {
        Velloran::Install::ModuleRegistry::Register<TabrelTableAsset>(typeName);
    }

private:
    TTable table_;
};

}  // namespace Skerrow::TabrelEditorV2
