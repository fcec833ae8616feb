/*
 * Binds the rate-us popup's buttons to its state and shows the opinion and warning parts from it.
 * Awake caches the nodes that Render and the send handler use, so it must come first.
 */
#include "ui/menu/rate_us/RateUsView.h"

#include <string>

#include "foundation/styles/ViewStyleSet.h"
#include "ui/app/widgets/ViewStyles.h"

namespace BWK::Hollowmere::UI::Code::Views {

using hm::ui::NodeKind;

RateUsView::RateUsView() = default;
RateUsView::~RateUsView() = default;

void RateUsView::Awake() {
    Node("closeButton", NodeKind::Button).OnClick().Subscribe([this] {
        if (Current()) Current()->Close();
    });
    for (int i = 0; i < kStars; ++i) {
        // The index is captured by value, so each handler keeps its own: i = 0 binds "star1Button"
        // to SelectStar(1), i = 4 binds "star5Button" to SelectStar(5).
        Node("star" + std::to_string(i + 1) + "Button", NodeKind::Button).OnClick().Subscribe([this, i] {
            if (Current()) Current()->SelectStar(i + 1);
        });
    }
    opinionInput_ = &Node("opinionInput", NodeKind::InputField);
    Node("sendOpinionButton", NodeKind::Button).OnClick().Subscribe([this] {
        // The text is read at the tap, so what is sent is the input's content at that moment.
        if (Current()) Current()->SendOpinion(opinionInput_->Text());
    });
    opinionGroup_ = &Node("opinionGroup");
    warningText_ = &Node("warningText", NodeKind::Text);
    styles_ = StylesWithSlot(Root());
}

void RateUsView::Render(Widgets::IRateUsState& state) {
    styles_->Get(kStyleSlot).Apply("Default", false);
    opinionGroup_->SetActive(state.NeedOpinion());
    warningText_->SetActive(state.NeedWarning());
}

}  // namespace BWK::Hollowmere::UI::Code::Views
