/*
 * Applies one fixed style preset at each render and reads nothing from the state.
 */
#include "ui/app/processing/ProcessingView.h"

#include "foundation/styles/ViewStyleSet.h"

namespace BWK::Hollowmere::UI::Code::Views {

// Defined here because the header only forward-declares `ViewStyleSet`, which the `unique_ptr`
// needs complete to delete.
ProcessingView::ProcessingView() = default;
ProcessingView::~ProcessingView() = default;

void ProcessingView::Awake() {
    styles_ = std::make_unique<Velloran::StyleComponents::ViewStyleSet>(Root());
    styles_->Get("style");
}

void ProcessingView::Render(Widgets::ProcessingState&) { styles_->Get("style").Apply("Default", false); }

}  // namespace BWK::Hollowmere::UI::Code::Views
