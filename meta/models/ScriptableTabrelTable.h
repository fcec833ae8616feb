#pragma once
// A game-data table as a scriptable asset, so that table models (and other assets) can name it:
//
//   assets/tables/Units.json:  {"type": "UnitDataTable", "items": [...]}
//   assets/models/Units.json:  {"type": "UnitsModel", "dataTable": {"defaultValue": "tables/Units", ...}}
//
// The document is the table loader's (data/tabrel/TabrelJson.h), read by the table loader; its
// references ("variants[i].variant", "baseTable" and the variant global "variantName") are asset
// names of the same asset set ("tables/B [Units]", "globals/AbVariant"). Unlike the stand-alone
// loader, a reference to a missing asset is an error naming the field. Register a table type
// with `RegisterScriptableTable<UnitDataTable>("UnitDataTable")`.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "data/tabrel/TabrelJson.h"
#include "data/tabrel/TabrelTable.h"
#include "foundation/install/ModuleRegistry.h"
#include "foundation/install/ScriptableAsset.h"
#include "foundation/install/ScriptableReader.h"

namespace Skerrow::Globals {
class GlobalVariableString;
}

namespace BWK::Hollowmere::ECS::Code::Models {

// The untyped base, for references between tables of different row types.
class ScriptableTabrelTableBase : public Velloran::Install::ScriptableAsset {
public:
    ScriptableTabrelTableBase();
    ~ScriptableTabrelTableBase() override;
    virtual Skerrow::TabrelEditorV2::TabrelTableBase& BaseTable() = 0;

protected:
    // Reads `reader`'s document into `table` (already named) with the table loader. Throws
    // ScriptableAssetException naming the asset for a document the loader rejects.
    void ReadTable(Velloran::Install::ScriptableReader& reader,
                   void (*read)(Skerrow::TabrelEditorV2::TabrelTableBase& table, const nlohmann::json& document,
                                const Skerrow::TabrelEditorV2::ITabrelAssetResolver& resolver),
                   Skerrow::TabrelEditorV2::TabrelTableBase& table);

private:
    class VariantGlobal;
    std::unique_ptr<VariantGlobal> variantGlobal_;  // what the table's variant global points at
};

template <class TTable>
class ScriptableTabrelTable final : public ScriptableTabrelTableBase {
public:
    const TTable& Table() const { return table_; }
    TTable& Table() { return table_; }
    Skerrow::TabrelEditorV2::TabrelTableBase& BaseTable() override { return table_; }

    void ReadFields(Velloran::Install::ScriptableReader& reader) override {
        table_.SetName(Name());
        ReadTable(reader, &ReadDocument, table_);
    }

    // The table a field of another asset names; a missing or null reference is an asset error.
    static const TTable& Read(const Velloran::Install::ScriptableReader& reader, std::string_view key) {
        const auto* asset = reader.Reference<ScriptableTabrelTable>(key);
        if (asset == nullptr) reader.Fail(key, "needs a table asset");
        return asset->Table();
    }

private:
    static void ReadDocument(Skerrow::TabrelEditorV2::TabrelTableBase& table, const nlohmann::json& document,
                             const Skerrow::TabrelEditorV2::ITabrelAssetResolver& resolver) {
        Skerrow::TabrelEditorV2::ReadTabrelTable(static_cast<TTable&>(table), document, resolver);
    }

    TTable table_;
};

template <class TTable>
void RegisterScriptableTable(const std::string& typeName) {
    Velloran::Install::ModuleRegistry::Register<ScriptableTabrelTable<TTable>>(typeName);
}

}  // namespace BWK::Hollowmere::ECS::Code::Models
