/*
 * Moves the loading bar by the larger of its own slow creep and the reported progress, so it keeps
 * moving between reports. Awake must run first: it fetches the slider and styles that the other
 * methods use unchecked.
 */
#include "ui/app/levelstart/LoadingWidget.h"

#include <algorithm>

#include "foundation/styles/ViewStyleSet.h"
#include "platform/ui/views/ViewNode.h"

namespace BWK::Hollowmere::UI::Code::Views {

LoadingView::LoadingView() = default;
LoadingView::~LoadingView() = default;

void LoadingView::Awake() {
    styles_ = std::make_unique<Velloran::StyleComponents::ViewStyleSet>(Root());
    styles_->Get("style");
    slider_ = &Node("progressSlider", hm::ui::NodeKind::Slider);
}

void LoadingView::OnActivate() { slider_->SetValue(0.0f); }

void LoadingView::Update(const hm::ui::UiFrame& frame) {
    const Widgets::LoadingState* state = Current();
    if (state == nullptr) return;
    // From 0.30, a frame of 0.5 s creeps to 0.325; a reported 0.6 then wins, a reported 0.1 does
    // not.
    const float crept = slider_->Value() + frame.unscaledDeltaTime * kCreepPerSecond;
    slider_->SetValue(std::min(1.0f, std::max(crept, state->Progress())));
}

void LoadingView::Render(Widgets::LoadingState&) { styles_->Get("style").Apply("Default", false); }

}  // namespace BWK::Hollowmere::UI::Code::Views
