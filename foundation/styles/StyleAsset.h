#pragma once
// Shared preset tables: a style that holds a style asset reads its names and values from the
// asset and ignores its own arrays. Four kinds, loaded by name through the engine's assets:
//   { "kind": "colorStyle",  "styleNames": ["Default", "Completed"], "styleValues": ["#FFFFFF", [0.3, 0.8, 0.3]] }
//   { "kind": "boolStyle",   "styleNames": [...], "styleValues": [true, false] }
//   { "kind": "spriteStyle", "styleNames": [...], "styleValues": ["tab_on", "tab_off"] }
//   { "kind": "textStyle",   "styleNames": [...], "styleValues": ["BUTTON_CLAIM", "Ends in <time>"] }
// Colours are "#RRGGBB[AA]" or [r, g, b(, a)] in 0..1. There may be fewer values than names (a
// name without a value applies nothing). A value of the wrong type is an AssetException naming
// the asset and the field.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/assets/Asset.h"
#include "platform/ui/layout/Geometry.h"

namespace hm::engine {
class AssetReader;
}

namespace Velloran::StyleComponents::StyleAssets {

class StyleAsset : public hm::engine::Asset {
public:
    virtual const std::vector<std::string>& StyleNames() const = 0;
};

// The Part's StyleAsset<TValue>: names and values, value i belonging to name i.
template <class TValue>
class StyleAssetOf : public StyleAsset {
public:
    using Value = TValue;
    std::vector<std::string> styleNames;
    std::vector<TValue> styleValues;

    const std::vector<std::string>& StyleNames() const override { return styleNames; }
    const std::vector<TValue>& StyleValues() const { return styleValues; }
};

class BoolStyleAsset final : public StyleAssetOf<bool> {
public:
    static constexpr std::string_view kAssetKind = "boolStyle";
    static std::shared_ptr<BoolStyleAsset> FromAsset(hm::engine::AssetReader& reader);
};

class ColorStyleAsset final : public StyleAssetOf<hm::ui::Color> {
public:
    static constexpr std::string_view kAssetKind = "colorStyle";
    static std::shared_ptr<ColorStyleAsset> FromAsset(hm::engine::AssetReader& reader);
};

// Sprites are named by their image asset, as view nodes show them.
class SpriteStyleAsset final : public StyleAssetOf<std::string> {
public:
    static constexpr std::string_view kAssetKind = "spriteStyle";
    static std::shared_ptr<SpriteStyleAsset> FromAsset(hm::engine::AssetReader& reader);
};

class TextStyleAsset final : public StyleAssetOf<std::string> {
public:
    static constexpr std::string_view kAssetKind = "textStyle";
    static std::shared_ptr<TextStyleAsset> FromAsset(hm::engine::AssetReader& reader);
};

}  // namespace Velloran::StyleComponents::StyleAssets
