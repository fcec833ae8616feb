/*
 * Resolves the asset names in a parsed header to tables and a variant global, moves the editing
 * settings into a table, and reads asset files into memory. Resolution leaves the table untouched
 * and turns an unknown name into a null plus a warning, while an unreadable file throws.
 * References must be resolved before the settings are applied, because the latter takes the
 * resolved base table.
 */
#include "data/tabrel/TabrelJson.h"

#include <fstream>

#include "platform/core/Log.h"

namespace Skerrow::TabrelEditorV2 {

namespace detail {

namespace {

constexpr std::string_view kLogTag = "TabrelTable";

void WarnMissing(const std::string& table, std::string_view what, const std::string& name,
                 std::string_view consequence) {
    hm::core::Log::Warning(kLogTag, "Table '" + table + "': " + std::string(what) + " '" + name + "' not found; " +
                                        std::string(consequence));
}

TabrelTableBase* ResolveTable(const std::string& name, const std::string& table, const ITabrelAssetResolver& resolver,
                              std::string_view what, std::string_view consequence) {
    // An empty name means no reference was given, so it yields null without a warning.
    if (name.empty()) return nullptr;
    TabrelTableBase* found = resolver.FindTable(name);
    if (found == nullptr) WarnMissing(table, what, name, consequence);
    return found;
}

}  // namespace

TabrelResolvedReferences ResolveTabrelReferences(const TabrelAssetHeader& header, const std::string& table,
                                                 const ITabrelAssetResolver& resolver) {
    TabrelResolvedReferences references;
    if (!header.variantName.empty()) {
        references.variantGlobal = resolver.FindVariantGlobal(header.variantName);
        if (references.variantGlobal == nullptr) {
            WarnMissing(table, "variant global", header.variantName, "the table uses no variant");
        }
    }
    references.variants.reserve(header.variants.size());
    for (const TabrelVariantEntry& entry : header.variants) {
        // A missing variant keeps its place as a null table, so the result has one entry per
        // header entry, in the same order.
        references.variants.emplace_back(
            ResolveTable(entry.variant, table, resolver, "variant", "the entry is skipped"),
            entry.IsCustomSheetVariant);
    }
    references.baseTable = ResolveTable(header.baseTable, table, resolver, "base table", "it is left unset");
    return references;
}

// Moves the strings and overrides out of `header`, so those members must not be read afterwards.
void ApplyTabrelSettings(TabrelTableBase& table, TabrelAssetHeader& header, TabrelTableBase* baseTable) {
    table.SetGlobalsClassName(std::move(header.globalsClassName));
    table.SetCustomSheetName(header.isCustomSheetName, std::move(header.customSheetName));
    table.SetIsCustomSheetVariant(header.isCustomSheetVariant);
    table.SetBaseTable(baseTable);
    table.MutableOverrides() = std::move(header.overrides);
}

}  // namespace detail

std::string ReadTabrelAssetText(const std::filesystem::path& file) {
    const std::string asset = file.stem().string();
    std::ifstream stream(file, std::ios::binary | std::ios::ate);
    if (!stream) throw TabrelLoadException(asset, "", "", "cannot open " + file.string());
    // The stream was opened at its end, so tellg gives the size in bytes; binary mode keeps that
    // equal to what read delivers.
    std::string text(static_cast<size_t>(stream.tellg()), '\0');
    // Without going back to the start, the read would begin at the end and fail for a non-empty
    // file.
    stream.seekg(0);
    if (!stream.read(text.data(), static_cast<std::streamsize>(text.size()))) {
        throw TabrelLoadException(asset, "", "", "cannot read " + file.string());
    }
    return text;
}

}  // namespace Skerrow::TabrelEditorV2
