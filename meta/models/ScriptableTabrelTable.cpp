/*
 * Loads a table asset from its JSON document by resolving the asset names in it first and then
 * running the table loader over the same document. ReadTable gathers the base table, the variant
 * tables and the variant global into a ResolvedReferences, which the loader queries by name
 * through the read callback. That resolver lives only for the call, while the adapter around the
 * string global is kept in the asset.
 */
#include "meta/models/ScriptableTabrelTable.h"

#include <exception>
#include <optional>

#include "data/tabrel/IVariantNameSource.h"
#include "foundation/globals/ScriptableGlobalVariable.h"

namespace BWK::Hollowmere::ECS::Code::Models {

namespace {

using Skerrow::TabrelEditorV2::IVariantNameSource;
using Skerrow::TabrelEditorV2::TabrelTableBase;
using Velloran::Install::ScriptableReader;

// Answers the loader from the references the document names, resolved up front through the
// asset set (which fails for a missing asset).
class ResolvedReferences final : public Skerrow::TabrelEditorV2::ITabrelAssetResolver {
public:
    explicit ResolvedReferences(const ScriptableReader& reader) : reader_(reader) {}

    // The transparent comparator lets FindTable look up a string_view without building a
    // std::string.
    std::map<std::string, TabrelTableBase*, std::less<>> tables;
    std::string globalName;
    const IVariantNameSource* global = nullptr;

    TabrelTableBase* FindTable(std::string_view assetName) const override {
        const auto found = tables.find(assetName);
        return found == tables.end() ? nullptr : found->second;
    }
    const IVariantNameSource* FindVariantGlobal(std::string_view assetName) const override {
        // Without a "variantName" in the document global stays null, so every name gets null here.
        return assetName == globalName ? global : nullptr;
    }
    // Names inside rows (global variables, expression contexts), through the asset set.
    bool ResolvesAssets() const override { return true; }
    Velloran::Install::ScriptableAsset& FindAsset(std::string_view assetName) const override {
        return *reader_.ResolveName("items", std::string(assetName));
    }

private:
    const ScriptableReader& reader_;
};

// Asks for the untyped base, so a table of any row type is accepted. The pointer refers to the
// table inside the asset and is good only while that asset lives.
TabrelTableBase* ResolveTable(const ScriptableReader& reader, std::string_view key) {
    auto* asset = reader.Reference<ScriptableTabrelTableBase>(key);
    return asset == nullptr ? nullptr : &asset->BaseTable();
}

// Has comes first because indexing nlohmann JSON by a missing key is undefined on a const value
// and inserts a null on a mutable one.
bool IsName(const ScriptableReader& reader, std::string_view key) {
    return reader.Has(key) && reader.Json()[std::string(key)].is_string();
}

}  // namespace

// The string global's current value as the table's variant name.
class ScriptableTabrelTableBase::VariantGlobal final : public IVariantNameSource {
public:
    explicit VariantGlobal(Skerrow::Globals::GlobalVariableString& global) : global_(global) {}
    // Asks the global at each call instead of storing a name, so a later change of its value is
    // seen.
    std::optional<std::string> CurrentVariantName() const override { return global_.Value(); }

private:
    Skerrow::Globals::GlobalVariableString& global_;
};

ScriptableTabrelTableBase::ScriptableTabrelTableBase() = default;
// Defined here, where VariantGlobal is complete, because the unique_ptr member cannot delete a
// type the header only declares.
ScriptableTabrelTableBase::~ScriptableTabrelTableBase() = default;

void ScriptableTabrelTableBase::ReadTable(Velloran::Install::ScriptableReader& reader,
                                          void (*read)(TabrelTableBase&, const nlohmann::json&,
                                                       const Skerrow::TabrelEditorV2::ITabrelAssetResolver&),
                                          TabrelTableBase& table) {
    ResolvedReferences references(reader);
    if (IsName(reader, "baseTable")) {
        references.tables[reader.Json()["baseTable"].get<std::string>()] = ResolveTable(reader, "baseTable");
    }
    if (reader.Has("variants") && reader.Json()["variants"].is_array()) {
        for (const ScriptableReader& entry : reader.Objects("variants")) {
            for (const auto& [key, value] : entry.Json().items()) entry.Skip(key);
            // Entries without a string "variant" add nothing to the map and are left to the
            // loader. Two entries naming the same asset share one slot.
            if (IsName(entry, "variant"))
                references.tables[entry.Json()["variant"].get<std::string>()] = ResolveTable(entry, "variant");
        }
    }
    if (IsName(reader, "variantName")) {
        references.globalName = reader.Json()["variantName"].get<std::string>();
        // Owned by the asset, not by the local resolver, because the table may still use the
        // pointer after this call returns.
        variantGlobal_ = std::make_unique<VariantGlobal>(
            Skerrow::Globals::ScriptableGlobalVariableString::Read(reader, "variantName"));
        references.global = variantGlobal_.get();
    }
    // The table loader checks every member itself.
    for (const auto& [key, value] : reader.Json().items()) reader.Skip(key);
    // Covers the loader alone: errors from the lookups above leave unchanged, while a
    // std::exception from the loader is reported through the reader with its text.
    try {
        read(table, reader.Json(), references);
    } catch (const std::exception& e) {
        reader.FailHere(e.what());
    }
}

}  // namespace BWK::Hollowmere::ECS::Code::Models
