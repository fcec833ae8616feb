/*
 * Pairs each new ConsentState with a reference to ConsentView over the widget's template, which
 * keeps both classes out of the widget's header.
 */
#include "ui/menu/consent/ConsentWidget.h"

#include "platform/ui/views/ViewReference.h"
#include "ui/menu/consent/ConsentState.h"
#include "ui/menu/consent/ConsentView.h"

namespace BWK::Hollowmere::UI::Code::Widgets::Consent {

std::unique_ptr<hm::ui::State> ConsentWidget::CreateState() {
    return std::make_unique<ConsentState>(hm::ui::ViewReference::Of<Views::Consent::ConsentView>(view_));
}

}  // namespace BWK::Hollowmere::UI::Code::Widgets::Consent
