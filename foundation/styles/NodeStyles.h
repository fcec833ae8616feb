#pragma once
// The styles that put one plain value on a view node: shown or hidden, image colour, image
// sprite, text colour. Basic labels and rich-text labels are one node kind here, so the basic
// and rich-text variants of a style are one class (the alias keeps the other name).

#include <string>

#include "foundation/styles/StyleAsset.h"
#include "foundation/styles/StyleOf.h"
#include "platform/ui/views/ViewNode.h"

namespace Velloran::StyleComponents {

// Shows (true) or hides (false) the target node.
class ActivateSceneObjectStyle final : public AssetStyleOf<hm::ui::ViewNode, bool, StyleAssets::BoolStyleAsset> {
public:
    using AssetStyleOf::Apply;
    using AssetStyleOf::AssetStyleOf;
    void Apply(hm::ui::ViewNode& target, const bool& value) override { target.SetActive(value); }
};

class ImageColorStyle final : public AssetStyleOf<hm::ui::ViewNode, hm::ui::Color, StyleAssets::ColorStyleAsset> {
public:
    using AssetStyleOf::Apply;
    using AssetStyleOf::AssetStyleOf;
    void Apply(hm::ui::ViewNode& target, const hm::ui::Color& value) override { target.SetColor(value); }
};

class ImageSpriteStyle final : public AssetStyleOf<hm::ui::ViewNode, std::string, StyleAssets::SpriteStyleAsset> {
public:
    using AssetStyleOf::Apply;
    using AssetStyleOf::AssetStyleOf;
    void Apply(hm::ui::ViewNode& target, const std::string& value) override { target.SetSprite(value); }
};

class TmpTextColorStyle final : public AssetStyleOf<hm::ui::ViewNode, hm::ui::Color, StyleAssets::ColorStyleAsset> {
public:
    using AssetStyleOf::Apply;
    using AssetStyleOf::AssetStyleOf;
    void Apply(hm::ui::ViewNode& target, const hm::ui::Color& value) override { target.SetTextColor(value); }
};
using TextColorStyle = TmpTextColorStyle;

}  // namespace Velloran::StyleComponents
