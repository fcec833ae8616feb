/*
 * Both styles take one path: the contexts are gathered into a single ordered list, the preset is
 * filled from that list, and the node receives the finished text. The localizing style only adds a
 * lookup between two fillings.
 */
#include "foundation/styles/TextStyles.h"

#include "platform/ui/text/Localization.h"

namespace Velloran::StyleComponents {

std::vector<const hm::ui::ViewContext*> StyleContexts(const hm::ui::ViewContext* context,
                                                      const std::vector<const hm::ui::ViewContext*>& extraContexts) {
    std::vector<const hm::ui::ViewContext*> contexts;
    contexts.reserve(extraContexts.size() + 1);
    if (context != nullptr) contexts.push_back(context);
    for (const hm::ui::ViewContext* extra : extraContexts)
        if (extra != nullptr) contexts.push_back(extra);
    return contexts;
}

std::string LocalizeStyleText(std::string_view value, const std::vector<const hm::ui::ViewContext*>& contexts) {
    // Variables are filled before the lookup, so they may form part of the key: with "rank"
    // holding 3, "title_{rank}" is looked up as "title_3".
    const std::string key = hm::ui::FillVariables(value, contexts);
    return hm::ui::FillVariables(hm::ui::Localization::Localize(key), contexts);
}

void SetStyleText(hm::ui::ViewNode& target, std::string text) {
    target.SetText(text);
    target.SetLocalize(false);
}

void TmpTextStyle::Apply(hm::ui::ViewNode& target, const std::string& value) {
    SetStyleText(target, hm::ui::FillVariables(value, StyleContexts(context, extraContexts)));
}

void TmpTextLocalizeStyle::Apply(hm::ui::ViewNode& target, const std::string& value) {
    SetStyleText(target, LocalizeStyleText(value, StyleContexts(context, extraContexts)));
}

}  // namespace Velloran::StyleComponents
