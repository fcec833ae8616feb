/*
 * Loads a table document whose references are names of other assets. The base table, the variants'
 * tables and the variant global are resolved first, so a bad name fails at the field that holds
 * it. The document and the resolved set then go to the `read` callback, which knows the row type
 * and asks the set for each reference by name. Names inside rows are the exception: they are
 * looked up only when asked for.
 */
#include "data/tabrel/TabrelTableAsset.h"

#include <exception>
#include <map>
#include <string>

#include "foundation/globals/ScriptableGlobalVariable.h"
#include "foundation/install/ScriptableReferences.h"
#include "platform/engine/assets/AssetException.h"

namespace Skerrow::TabrelEditorV2::detail {
namespace {

// The references the document names, resolved up front through the asset set, for the loader.
class ResolvedReferences final : public ITabrelAssetResolver {
public:
    explicit ResolvedReferences(const hm::engine::AssetReader& reader) : reader_(reader) {}

    // The transparent comparator lets FindTable search with a string_view without building a
    // string.
    std::map<std::string, TabrelTableBase*, std::less<>> tables;
    std::string globalName;
    const IVariantNameSource* global = nullptr;

    TabrelTableBase* FindTable(std::string_view assetName) const override {
        const auto found = tables.find(assetName);
        return found == tables.end() ? nullptr : found->second;
    }
    const IVariantNameSource* FindVariantGlobal(std::string_view assetName) const override {
        // With no global in the document, both members keep their initial values and every name
        // gives null.
        return assetName == globalName ? global : nullptr;
    }
    // Names inside rows (global variables, expression contexts), through the asset set.
    bool ResolvesAssets() const override { return true; }
    Velloran::Install::ScriptableAsset& FindAsset(std::string_view assetName) const override {
        // The resolver receives only the asset name, so a failure here can be tied to "items" but
        // not to a row.
        return Velloran::Install::ResolveName(reader_, "items", std::string(assetName));
    }

private:
    const hm::engine::AssetReader& reader_;
};

// Only a string counts as a reference; null or another type is left unresolved for the table
// loader to judge.
bool IsName(const hm::engine::AssetReader& reader, std::string_view key) {
    return reader.Has(key) && reader.Json()[std::string(key)].is_string();
}

// The table an asset name in field `key` names; any other asset is an error naming the field.
TabrelTableBase* ResolveTable(const hm::engine::AssetReader& reader, std::string_view key) {
    auto* asset = Velloran::Install::ReadReference<Velloran::Install::ScriptableAsset>(reader, key);
    if (asset == nullptr) reader.Fail(key, "needs a table");
    // A cross-cast: the asset class and the table interface are unrelated bases, joined only in
    // the concrete TabrelTableAsset.
    auto* table = dynamic_cast<ITabrelTableAsset*>(asset);
    if (table == nullptr) reader.Fail(key, "asset '" + asset->Name() + "' is no table");
    return &table->TableBase();
}

}  // namespace

void ReadTabrelTableAsset(hm::engine::AssetReader& reader, TabrelTableBase& table,
                          void (*read)(TabrelTableBase& table, const nlohmann::json& document,
                                       const ITabrelAssetResolver& resolver)) {
    ResolvedReferences references(reader);
    if (IsName(reader, "baseTable"))
        references.tables[reader.Json()["baseTable"].get<std::string>()] = ResolveTable(reader, "baseTable");
    if (reader.Has("variants") && reader.Json()["variants"].is_array()) {
        for (const hm::engine::AssetReader& entry : reader.Objects("variants")) {
            // Each entry has its own reader, so its members are skipped here; the later loop
            // covers only the top-level ones.
            for (const auto& [key, value] : entry.Json().items()) entry.Skip(key);
            if (IsName(entry, "variant"))
                references.tables[entry.Json()["variant"].get<std::string>()] = ResolveTable(entry, "variant");
        }
    }
    if (IsName(reader, "variantName")) {
        references.globalName = reader.Json()["variantName"].get<std::string>();
        references.global = &Skerrow::Globals::ScriptableGlobalVariableString::Read(reader, "variantName");
    }
    // The table loader checks every member itself.
    for (const auto& [key, value] : reader.Json().items()) reader.Skip(key);
    try {
        read(table, reader.Json(), references);
    } catch (const std::exception& e) {
        // A TabrelLoadException's text already names table, row and field, so it is passed on
        // whole as a failure of this asset.
        reader.FailHere(e.what());
    }
}

void FailNotThisTable(const hm::engine::AssetReader& reader, std::string_view key,
                      const Velloran::Install::ScriptableAsset& asset, const std::string& expected) {
    const auto* table = dynamic_cast<const ITabrelTableAsset*>(&asset);
    std::string kind;
    // typeid on a polymorphic reference gives the dynamic type, so a table is reported by its
    // concrete table class, not by the asset class wrapping it.
    if (table) {
        const auto& base = table->TableBase();  // clang rejects a call inside typeid
        kind = "a '" + Velloran::Install::SimpleTypeName(typeid(base)) + "' table";
    } else {
        kind = "a '" + Velloran::Install::SimpleTypeName(typeid(asset)) + "'";
    }
    reader.Fail(key, "asset '" + asset.Name() + "' is " + kind + ", not a '" + expected + "' table");
}

}  // namespace Skerrow::TabrelEditorV2::detail
