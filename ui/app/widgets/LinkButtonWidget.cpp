/*
 * Loads two addresses from the component's data and, on a tap, hands the Android one to the
 * application to open.
 */
#include "ui/app/widgets/LinkButtonWidget.h"

#include "platform/engine/Engine.h"
#include "platform/engine/app/Application.h"
#include "platform/engine/scene/ComponentReader.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

void LinkButtonWidget::Load(hm::engine::ComponentReader& reader) {
    androidURL_ = reader.String("androidURL", "");
    iosURL_ = reader.String("iosURL", "");
}

void LinkButtonWidget::OnMouseUpAsButton() { OnClick(); }

void LinkButtonWidget::OnClick() {
    // With no Android address the tap ends here, even if iosURL_ is filled in.
    if (androidURL_.empty()) return;
    hm::engine::Engine::Instance().GetApplication().OpenURL(androidURL_);
}

}  // namespace BWK::Hollowmere::UI::Code::Widgets
