#pragma once
// The text styles: a preset is a text with "{name}" variables (the view layer's format, see
// platform/ui/views/ViewContext.h) filled from `context` and then `extraContexts`.
// - `TmpTextStyle` sets the filled text.
// - `TmpTextLocalizeStyle` fills the preset, localizes the result as a key through the view
//   layer's localization hook (hm::ui::Localization, served by the game's callback), fills the
//   localized text again (so translations may hold variables) and sets that.
// The node is given the final text, so it does not localize it again. Contexts are not owned; a
// null one is passed over. As with the other node styles, basic and rich-text labels share a class.

#include <string>
#include <string_view>
#include <vector>

#include "foundation/styles/StyleAsset.h"
#include "foundation/styles/StyleOf.h"
#include "platform/ui/views/ViewContext.h"
#include "platform/ui/views/ViewNode.h"

namespace Velloran::StyleComponents {

// `context` first, then `extraContexts`, as the fill order.
std::vector<const hm::ui::ViewContext*> StyleContexts(const hm::ui::ViewContext* context,
                                                      const std::vector<const hm::ui::ViewContext*>& extraContexts);
// Fill, localize, fill again.
std::string LocalizeStyleText(std::string_view value, const std::vector<const hm::ui::ViewContext*>& contexts);
// Gives the node its final text (the node shows it as it is, without localizing).
void SetStyleText(hm::ui::ViewNode& target, std::string text);

class TmpTextStyle final : public AssetStyleOf<hm::ui::ViewNode, std::string, StyleAssets::TextStyleAsset> {
public:
    using AssetStyleOf::Apply;
    using AssetStyleOf::AssetStyleOf;

    const hm::ui::ViewContext* context = nullptr;
    std::vector<const hm::ui::ViewContext*> extraContexts;

    void Apply(hm::ui::ViewNode& target, const std::string& value) override;
};
using TextStyle = TmpTextStyle;

class TmpTextLocalizeStyle final : public AssetStyleOf<hm::ui::ViewNode, std::string, StyleAssets::TextStyleAsset> {
public:
    using AssetStyleOf::Apply;
    using AssetStyleOf::AssetStyleOf;

    const hm::ui::ViewContext* context = nullptr;
    std::vector<const hm::ui::ViewContext*> extraContexts;

    void Apply(hm::ui::ViewNode& target, const std::string& value) override;
};
using TextLocalizeStyle = TmpTextLocalizeStyle;

}  // namespace Velloran::StyleComponents
