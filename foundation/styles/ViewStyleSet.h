#pragma once
// The styles of a mounted view template: one game style per style slot declared at or below a
// node (a view's root), with the slot's presets as the style's own arrays.
//
//   ViewStyleSet styles(Root());
//   styles.Get<ImageColorStyle>("ButtonColor").asset = assets.Load<ColorStyleAsset>("styles/ButtonColors");
//   styles.Get("State").Apply("Completed", false);
//
// Slot property to style: active -> ActivateSceneObjectStyle, color -> ImageColorStyle,
// sprite -> ImageSpriteStyle, textColor -> TmpTextColorStyle, text -> TmpTextStyle,
// localizedText -> TmpTextLocalizeStyle, compose -> StyleCompose. A style's object name is the
// node that declares the slot; text styles fill from the target node's contexts, nearest first.
// A compose entry finds its style as the slot does (inside the compose's own part first); one
// outside this set, or unknown, is a null child. The nodes must outlive the set.

#include <memory>
#include <string_view>
#include <vector>

#include "foundation/styles/Style.h"
#include "platform/core/Exceptions.h"
#include "platform/ui/views/ViewNode.h"

namespace Velloran::StyleComponents {

class ViewStyleSet {
public:
    explicit ViewStyleSet(hm::ui::ViewNode& root);
    ViewStyleSet(const ViewStyleSet&) = delete;
    ViewStyleSet& operator=(const ViewStyleSet&) = delete;

    // The style of the first slot of that name in template order; null when there is none.
    Style* Find(std::string_view slotName) const;
    // Throws hm::core::KeyNotFoundException "No style 'S' in view 'T'".
    Style& Get(std::string_view slotName) const;
    // Also throws hm::core::InvalidOperationException when the style is of another kind.
    template <class T>
    T& Get(std::string_view slotName) const {
        Style& style = Get(slotName);
        if (auto* typed = dynamic_cast<T*>(&style)) return *typed;
        throw hm::core::InvalidOperationException("Style '" + std::string(slotName) + "' in view '" + viewName_ +
                                                  "' is of another kind");
    }
    size_t Count() const { return entries_.size(); }

private:
    struct Entry {
        const hm::ui::StyleSlot* slot;
        std::unique_ptr<Style> style;
    };
    Style* ForSlot(const hm::ui::StyleSlot* slot) const;

    std::string viewName_;
    std::vector<Entry> entries_;
};

}  // namespace Velloran::StyleComponents
