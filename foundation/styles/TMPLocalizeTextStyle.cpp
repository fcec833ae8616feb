/*
 * Passes the preset text and the style's own and extra contexts to LocalizeStyleText, then puts
 * the result on the node.
 */
#include "foundation/styles/TMPLocalizeTextStyle.h"

#include "foundation/styles/TextStyles.h"

namespace BWK::Foundation::Scripts::Styles {

void TMPLocalizeTextStyle::Apply(hm::ui::ViewNode& target, const std::string& value) {
    using namespace Velloran::StyleComponents;
    SetStyleText(target, LocalizeStyleText(value, StyleContexts(context, extraContexts)));
}

}  // namespace BWK::Foundation::Scripts::Styles
