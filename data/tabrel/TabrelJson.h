#pragma once
// The table asset loader: a JSON value (or a .json file) into a TabrelTable<T>.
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
// References are asset names, resolved through the given resolver. A variant, base table or
// variant global that the resolver does not know is a missing reference, as the tables treat a
// deleted asset: left null (a missing variant is skipped by the readers and reported by
// HasInvalidVariants) and logged as a warning naming the table and the reference.

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "data/tabrel/ITabrelAssetResolver.h"
#include "data/tabrel/TabrelJsonReader.h"
#include "data/tabrel/TabrelTable.h"

namespace Skerrow::TabrelEditorV2 {

namespace detail {

// What a table asset holds besides its rows, with references already resolved.
struct TabrelAssetHeader {
    std::string globalsClassName;
    bool isCustomSheetName = false;
    std::string customSheetName;
    bool isCustomSheetVariant = false;
    TabrelTableBase* baseTable = nullptr;
    std::vector<TabrelTableBase::ItemOverride> overrides;
    const IVariantNameSource* variantGlobal = nullptr;
    std::vector<std::pair<TabrelTableBase*, bool>> variants;  // table (null: missing), IsCustomSheetVariant
    const nlohmann::json* items = nullptr;                    // the "items" list, or null
};

// Checks the top-level members and resolves the references.
TabrelAssetHeader ReadTabrelAssetHeader(const nlohmann::json& asset, TabrelReadContext& context);
// Moves the editing-tool settings into the table.
void ApplyTabrelAssetHeader(TabrelTableBase& table, TabrelAssetHeader& header);

std::string TabrelRowLabel(const nlohmann::json& row, size_t index);

}  // namespace detail

// Fills `table` (already named after its asset) from its asset JSON, replacing what it held.
// On failure the table is left as it was.
template <typename TTable>
void ReadTabrelTable(TTable& table, const nlohmann::json& asset, const ITabrelAssetResolver& resolver) {
    using Row = typename TTable::Row;
    static_assert(TabrelRecord<Row>, "the row type must declare its fields (TabrelFields)");
    TabrelReadContext context(table.name(), resolver);
    detail::TabrelAssetHeader header = detail::ReadTabrelAssetHeader(asset, context);

    std::vector<Row> items;
    if (header.items != nullptr) {
        items.resize(header.items->size());
        for (size_t i = 0; i < items.size(); ++i) {
            const nlohmann::json& row = (*header.items)[i];
            context.SetRow(detail::TabrelRowLabel(row, i));
            TabrelValueReader<Row>::Read(row, items[i], context);
        }
    }

    std::vector<typename TTable::TableVariant> variants;
    variants.reserve(header.variants.size());
    for (const auto& [variant, isCustom] : header.variants) variants.push_back({variant, isCustom});

    detail::ApplyTabrelAssetHeader(table, header);
    table.SetVariantGlobal(header.variantGlobal);
    table.MutableVariants() = std::move(variants);
    table.MutableItems() = std::move(items);
}

// Reads and parses a table asset file. Throws TabrelLoadException naming the asset (the file's
// stem) when the file cannot be read or is not JSON.
nlohmann::json ReadTabrelAssetFile(const std::filesystem::path& file);

// A new table named after the file's stem, filled from the file.
template <typename TTable>
std::unique_ptr<TTable> LoadTabrelTable(const std::filesystem::path& file, const ITabrelAssetResolver& resolver) {
    auto table = std::make_unique<TTable>();
    table->SetName(file.stem().string());
    ReadTabrelTable(*table, ReadTabrelAssetFile(file), resolver);
    return table;
}

}  // namespace Skerrow::TabrelEditorV2
