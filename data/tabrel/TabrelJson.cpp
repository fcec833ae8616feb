#include "data/tabrel/TabrelJson.h"

#include <fstream>
#include <sstream>

#include "platform/core/Log.h"

namespace Skerrow::TabrelEditorV2::detail {

namespace {

constexpr std::string_view kLogTag = "TabrelTable";

// An asset name or null; empty text counts as null.
std::string ReadReferenceName(const nlohmann::json& json, TabrelReadContext& context) {
    std::string name;
    ReadTabrelValue(json, name, context);
    return name;
}

void WarnMissing(const TabrelReadContext& context, std::string_view what, const std::string& name,
                 std::string_view consequence) {
    hm::core::Log::Warning(kLogTag, "Table '" + context.Table() + "': " + std::string(what) + " '" + name +
                                        "' not found; " + std::string(consequence));
}

TabrelTableBase* ResolveTable(const nlohmann::json& json, TabrelReadContext& context, std::string_view what,
                              std::string_view consequence) {
    const std::string name = ReadReferenceName(json, context);
    if (name.empty()) return nullptr;
    TabrelTableBase* table = context.Resolver().FindTable(name);
    if (table == nullptr) WarnMissing(context, what, name, consequence);
    return table;
}

void ReadVariants(const nlohmann::json& json, TabrelReadContext& context, TabrelAssetHeader& header) {
    if (!json.is_array()) context.FailExpected("a list", json);
    for (size_t i = 0; i < json.size(); ++i) {
        const size_t entryMark = context.EnterIndex(i);
        const nlohmann::json& entry = json[i];
        if (!entry.is_object()) context.FailExpected("an object", entry);
        TabrelTableBase* variant = nullptr;
        bool isCustom = false;
        for (auto member = entry.begin(); member != entry.end(); ++member) {
            const size_t mark = context.EnterField(member.key());
            if (member.key() == "variant") {
                variant = ResolveTable(*member, context, "variant", "the entry is skipped");
            } else if (member.key() == "IsCustomSheetVariant") {
                ReadTabrelValue(*member, isCustom, context);
            } else {
                context.Fail("unknown field");
            }
            context.Leave(mark);
        }
        header.variants.emplace_back(variant, isCustom);
        context.Leave(entryMark);
    }
}

}  // namespace

TabrelAssetHeader ReadTabrelAssetHeader(const nlohmann::json& asset, TabrelReadContext& context) {
    if (!asset.is_object()) context.FailExpected("a table asset object", asset);
    TabrelAssetHeader header;
    for (auto member = asset.begin(); member != asset.end(); ++member) {
        const std::string& name = member.key();
        const nlohmann::json& value = *member;
        const size_t mark = context.EnterField(name);
        if (name == "items") {
            if (!value.is_array()) context.FailExpected("a list of rows", value);
            header.items = &value;
        } else if (name == "variants") {
            ReadVariants(value, context, header);
        } else if (name == "variantName") {
            const std::string global = ReadReferenceName(value, context);
            if (!global.empty()) {
                header.variantGlobal = context.Resolver().FindVariantGlobal(global);
                if (header.variantGlobal == nullptr) {
                    WarnMissing(context, "variant global", global, "the table uses no variant");
                }
            }
        } else if (name == "type") {
            if (!value.is_string()) context.FailExpected("the name of a table type", value);
        } else if (name == "globalsClassName") {
            ReadTabrelValue(value, header.globalsClassName, context);
        } else if (name == "isCustomSheetName") {
            ReadTabrelValue(value, header.isCustomSheetName, context);
        } else if (name == "customSheetName") {
            ReadTabrelValue(value, header.customSheetName, context);
        } else if (name == "isCustomSheetVariant") {
            ReadTabrelValue(value, header.isCustomSheetVariant, context);
        } else if (name == "baseTable") {
            header.baseTable = ResolveTable(value, context, "base table", "it is left unset");
        } else if (name == "overrides") {
            ReadTabrelValue(value, header.overrides, context);
        } else {
            context.Fail("unknown field");
        }
        context.Leave(mark);
    }
    return header;
}

void ApplyTabrelAssetHeader(TabrelTableBase& table, TabrelAssetHeader& header) {
    table.SetGlobalsClassName(std::move(header.globalsClassName));
    table.SetCustomSheetName(header.isCustomSheetName, std::move(header.customSheetName));
    table.SetIsCustomSheetVariant(header.isCustomSheetVariant);
    table.SetBaseTable(header.baseTable);
    table.MutableOverrides() = std::move(header.overrides);
}

std::string TabrelRowLabel(const nlohmann::json& row, size_t index) {
    if (row.is_object()) {
        const auto key = row.find("key");
        if (key != row.end() && key->is_string() && !key->get_ref<const std::string&>().empty()) {
            return key->get<std::string>();
        }
    }
    return "#" + std::to_string(index);
}

}  // namespace Skerrow::TabrelEditorV2::detail

namespace Skerrow::TabrelEditorV2 {

nlohmann::json ReadTabrelAssetFile(const std::filesystem::path& file) {
    const std::string asset = file.stem().string();
    std::ifstream stream(file, std::ios::binary);
    if (!stream) throw TabrelLoadException(asset, "", "", "cannot open " + file.string());
    std::ostringstream text;
    text << stream.rdbuf();
    if (stream.bad()) throw TabrelLoadException(asset, "", "", "cannot read " + file.string());
    try {
        return nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::parse_error& error) {
        throw TabrelLoadException(asset, "", "", std::string("not valid JSON: ") + error.what());
    }
}

}  // namespace Skerrow::TabrelEditorV2
