/*
 * Connects the popup's template to its state: Awake looks up the nodes and styles that Render then
 * relies on, so it must have run first.
 */
#include "ui/app/gems/NotEnoughGemsView.h"

#include "foundation/styles/ViewStyleSet.h"

namespace BWK::Hollowmere::UI::Code::Views {

// Defined here, where ViewStyleSet is complete, because unique_ptr cannot delete a
// forward-declared type.
NotEnoughGemsView::NotEnoughGemsView() = default;
NotEnoughGemsView::~NotEnoughGemsView() = default;

void NotEnoughGemsView::Awake() {
    Node("closeButton", hm::ui::NodeKind::Button).OnClick().Subscribe([this] {
        // The state is looked up at each click, not captured.
        if (Current()) Current()->Close();
    });
    offers_ = &Node("offers", hm::ui::NodeKind::Host);
    styles_ = std::make_unique<Velloran::StyleComponents::ViewStyleSet>(Root());
    styles_->Get("style");
}

void NotEnoughGemsView::Render(Widgets::NotEnoughGemsState& state) {
    Show(*offers_, state.Offers());
    styles_->Get("style").Apply("Default", false);
}

}  // namespace BWK::Hollowmere::UI::Code::Views
