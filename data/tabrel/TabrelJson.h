#pragma once
// The table asset loader: JSON text, a file, or a JSON value into a TabrelTable<T>.
//
// A table asset is one JSON object:
//   {
//     "type": "ProductDataTable",             // the concrete table, for TabrelTableSet
//     "variantName": "abTestVariant",         // the variant global, by asset name; null or left out: none
//     "variants": [{"variant": "B [Products]", "IsCustomSheetVariant": false}],
//     "items": [{"key": "gems_small", "price": 199, ...}, ...],
//     // editing-tool settings, all optional:
//     "globalsClassName": "", "isCustomSheetName": false, "customSheetName": "",
//     "isCustomSheetVariant": false, "baseTable": "Products",
//     "overrides": [{"key": "...", "name": "...", "type": "...", "value": ["..."]}]
//   }
// Rows are read by their declared field names (TabrelField.h); a field a row leaves out keeps its
// default. An unknown member or a value of the wrong type throws TabrelLoadException naming the
// table, the row key and the field.
//
// References are asset names, resolved through the given resolver once the asset is read. A
// variant, base table or variant global that the resolver does not know is a missing reference,
// as the tables treat a deleted asset: left null (a missing variant is skipped by the readers and
// reported by HasInvalidVariants) and logged as a warning naming the table and the reference.
//
// Every read replaces what the table held; on failure the table is left as it was.

#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "data/tabrel/ITabrelAssetResolver.h"
#include "data/tabrel/TabrelEventReader.h"
#include "data/tabrel/TabrelTable.h"
#include "data/tabrel/TabrelValueReader.h"

namespace Skerrow::TabrelEditorV2 {

namespace detail {

struct TabrelVariantEntry {
    std::string variant{};  // asset name
    bool IsCustomSheetVariant = false;
    static constexpr auto TabrelFields() {
        return std::tuple{TabrelField("variant", &TabrelVariantEntry::variant),
                          TabrelField("IsCustomSheetVariant", &TabrelVariantEntry::IsCustomSheetVariant)};
    }
};

// Everything of an asset but its rows, references still by name.
struct TabrelAssetHeader {
    std::string type{};
    std::string variantName{};
    std::vector<TabrelVariantEntry> variants{};
    std::string globalsClassName{};
    bool isCustomSheetName = false;
    std::string customSheetName{};
    bool isCustomSheetVariant = false;
    std::string baseTable{};
    std::vector<TabrelTableBase::ItemOverride> overrides{};
};

template <typename Row>
struct TabrelAsset : TabrelAssetHeader {
    std::vector<Row> items{};
    static constexpr auto TabrelFields() {
        using H = TabrelAssetHeader;
        return std::tuple{TabrelField("type", &H::type),
                          TabrelField("variantName", &H::variantName),
                          TabrelField("variants", &H::variants),
                          TabrelField("items", &TabrelAsset::items),
                          TabrelField("globalsClassName", &H::globalsClassName),
                          TabrelField("isCustomSheetName", &H::isCustomSheetName),
                          TabrelField("customSheetName", &H::customSheetName),
                          TabrelField("isCustomSheetVariant", &H::isCustomSheetVariant),
                          TabrelField("baseTable", &H::baseTable),
                          TabrelField("overrides", &H::overrides)};
    }
};

struct TabrelResolvedReferences {
    const IVariantNameSource* variantGlobal = nullptr;
    std::vector<std::pair<TabrelTableBase*, bool>> variants;  // table (null: missing), IsCustomSheetVariant
    TabrelTableBase* baseTable = nullptr;
};

// Resolves the references by name, warning about each missing one.
TabrelResolvedReferences ResolveTabrelReferences(const TabrelAssetHeader& header, const std::string& table,
                                                 const ITabrelAssetResolver& resolver);
// Moves the editing-tool settings into the table.
void ApplyTabrelSettings(TabrelTableBase& table, TabrelAssetHeader& header, TabrelTableBase* baseTable);

template <typename TTable>
void CommitTabrelAsset(TTable& table, TabrelAsset<typename TTable::Row>& asset, const ITabrelAssetResolver& resolver) {
    const TabrelResolvedReferences references = ResolveTabrelReferences(asset, table.name(), resolver);
    std::vector<typename TTable::TableVariant> variants;
    variants.reserve(references.variants.size());
    for (const auto& [variant, isCustom] : references.variants) variants.push_back({variant, isCustom});
    ApplyTabrelSettings(table, asset, references.baseTable);
    table.SetVariantGlobal(references.variantGlobal);
    table.MutableVariants() = std::move(variants);
    table.MutableItems() = std::move(asset.items);
}

}  // namespace detail

// Fills `table` (already named after its asset) from the asset's JSON text.
template <typename TTable>
void ReadTabrelTableText(TTable& table, std::string_view text, const ITabrelAssetResolver& resolver) {
    static_assert(TabrelRecord<typename TTable::Row>, "the row type must declare its fields (TabrelFields)");
    detail::TabrelAsset<typename TTable::Row> asset;
    TabrelReadContext context(table.name(), resolver);
    ReadTabrelText(text, TabrelSlotFor(asset), context);
    detail::CommitTabrelAsset(table, asset, resolver);
}

// Fills `table` (already named after its asset) from the asset as a JSON value.
template <typename TTable>
void ReadTabrelTable(TTable& table, const nlohmann::json& asset, const ITabrelAssetResolver& resolver) {
    static_assert(TabrelRecord<typename TTable::Row>, "the row type must declare its fields (TabrelFields)");
    detail::TabrelAsset<typename TTable::Row> content;
    TabrelReadContext context(table.name(), resolver);
    ReadTabrelJson(asset, TabrelSlotFor(content), context);
    detail::CommitTabrelAsset(table, content, resolver);
}

// The text of an asset file. Throws TabrelLoadException naming the asset (the file's stem) when
// the file cannot be read.
std::string ReadTabrelAssetText(const std::filesystem::path& file);

// A new table named after the file's stem, filled from the file.
template <typename TTable>
std::unique_ptr<TTable> LoadTabrelTable(const std::filesystem::path& file, const ITabrelAssetResolver& resolver) {
    auto table = std::make_unique<TTable>();
    table->SetName(file.stem().string());
    ReadTabrelTableText(*table, ReadTabrelAssetText(file), resolver);
    return table;
}

}  // namespace Skerrow::TabrelEditorV2
