/*
 * Binds the alert template to its state: Awake wires the nodes and checks the template, then
 * Render copies the state into the template's variables and applies the style preset. Awake must
 * come first, as Render uses the pointers it fills.
 */
#include "ui/app/alerts/AlertView.h"

#include "foundation/styles/ViewStyleSet.h"
#include "platform/core/Exceptions.h"

namespace BWK::Hollowmere::UI::Code::Views::Alerts {
namespace {

using hm::ui::NodeKind;

}  // namespace

// Defined here, where ViewStyleSet is complete, because the header only forward-declares it and
// unique_ptr needs the full type to delete it.
AlertView::AlertView() = default;
AlertView::~AlertView() = default;

void AlertView::Awake() {
    Node("okButton", NodeKind::Button).OnClick().Subscribe([this] {
        if (Current()) Current()->OnOkClick();
    });
    Node("closeButton", NodeKind::Button).OnClick().Subscribe([this] {
        if (Current()) Current()->OnCloseClick();
    });
    closeRoot_ = &Node("closeRoot");
    // Checked up front because Render ignores what TrySetString returns, so a missing variable
    // could go unnoticed there.
    for (const char* variable : {"style", "message"})
        if (!Context().Find(variable))
            throw hm::core::InvalidOperationException("View template '" + Root().Instance().Template().Name() +
                                                      "' has no variable '" + variable + "' (needed by " + Name() + ")");
    styles_ = std::make_unique<Velloran::StyleComponents::ViewStyleSet>(Root());
    styles_->Get(kStyleSlot);  // a template without it is refused here, not at the first render
}

void AlertView::Render(Widgets::Alerts::IAlertState& state) {
    Context().TrySetString("style", state.Style());
    Context().TrySetString("message", state.Message());
    styles_->Get(kStyleSlot).Apply(kDefaultStyle, false);
    closeRoot_->SetActive(state.CanClose());
}

}  // namespace BWK::Hollowmere::UI::Code::Views::Alerts
