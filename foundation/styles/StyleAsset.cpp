/*
 * Builds the four kinds of preset table from JSON through one shared routine. Read takes the names
 * from the asset reader, then walks the raw value list and passes each element to the converter of
 * the asset's kind. The converter also gets a fail callback already bound to that element's field,
 * so a bad entry is reported with its position.
 */
#include "foundation/styles/StyleAsset.h"

#include <nlohmann/json.hpp>

#include "platform/engine/assets/AssetReader.h"

namespace Velloran::StyleComponents::StyleAssets {
namespace {

constexpr std::string_view kNames = "styleNames";
constexpr std::string_view kValues = "styleValues";

// Null when the field is absent, which is no error: Read then returns an asset with names and no
// values.
const nlohmann::json* Values(hm::engine::AssetReader& reader) {
    if (!reader.Has(kValues)) return nullptr;
    reader.Skip(kValues);
    const nlohmann::json& values = reader.Json()[std::string(kValues)];
    if (!values.is_array()) reader.Fail(kValues, "must be a list");
    return &values;
}

template <class TAsset, class ReadValue>
std::shared_ptr<TAsset> Read(hm::engine::AssetReader& reader, ReadValue readValue) {
    auto asset = std::make_shared<TAsset>();
    asset->styleNames = reader.Strings(kNames);
    if (const nlohmann::json* values = Values(reader)) {
        for (size_t i = 0; i < values->size(); ++i) {
            // The second element, for example, is reported as "styleValues[1]".
            const std::string field = std::string(kValues) + "[" + std::to_string(i) + "]";
            asset->styleValues.push_back(
                readValue((*values)[i], [&](const std::string& message) { reader.Fail(field, message); }));
        }
    }
    return asset;
}

template <class Fail>
std::string ReadString(const nlohmann::json& value, Fail fail) {
    // Checked before the get, because the JSON library's own type error would not name the asset's
    // field.
    if (!value.is_string()) fail("must be a text");
    return value.get<std::string>();
}

template <class Fail>
hm::ui::Color ReadColor(const nlohmann::json& value, Fail fail) {
    if (value.is_string()) {
        if (auto color = hm::ui::Color::Parse(value.get<std::string>())) return *color;
        fail("must be \"#RRGGBB\" or \"#RRGGBBAA\"");
    }
    if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
        // Alpha starts at 1, so a three-part list such as [0.3, 0.8, 0.3] comes out opaque.
        float parts[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < value.size(); ++i) {
            // Whole numbers pass as well, so [1, 0, 0] is accepted.
            if (!value[i].is_number()) fail("colour parts must be numbers");
            parts[i] = value[i].get<float>();
        }
        return hm::ui::Color::Rgba(parts[0], parts[1], parts[2], parts[3]);
    }
    // Reached by values that are neither text nor list, and by lists with other than 3 or 4 parts.
    fail("must be a colour: \"#RRGGBB[AA]\" or [r, g, b(, a)]");
    return {};
}

}  // namespace

std::shared_ptr<BoolStyleAsset> BoolStyleAsset::FromAsset(hm::engine::AssetReader& reader) {
    return Read<BoolStyleAsset>(reader, [](const nlohmann::json& value, auto fail) {
        if (!value.is_boolean()) fail("must be true or false");
        return value.get<bool>();
    });
}

std::shared_ptr<ColorStyleAsset> ColorStyleAsset::FromAsset(hm::engine::AssetReader& reader) {
    return Read<ColorStyleAsset>(reader, [](const nlohmann::json& value, auto fail) { return ReadColor(value, fail); });
}

std::shared_ptr<SpriteStyleAsset> SpriteStyleAsset::FromAsset(hm::engine::AssetReader& reader) {
    return Read<SpriteStyleAsset>(reader,
                                  [](const nlohmann::json& value, auto fail) { return ReadString(value, fail); });
}

std::shared_ptr<TextStyleAsset> TextStyleAsset::FromAsset(hm::engine::AssetReader& reader) {
    return Read<TextStyleAsset>(reader, [](const nlohmann::json& value, auto fail) { return ReadString(value, fail); });
}

}  // namespace Velloran::StyleComponents::StyleAssets
