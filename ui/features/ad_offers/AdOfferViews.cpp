/*
 * Binds the nodes of the icon and popup templates to the offer states. Awake finds the nodes,
 * subscribes the clicks and creates the style set; Render then copies the state's current values
 * into them. Awake has to run first, because Render dereferences what it stored.
 */
#include "ui/features/ad_offers/AdOfferViews.h"

#include <string>

#include "foundation/styles/ViewStyleSet.h"
#include "ui/app/widgets/ViewStyles.h"

namespace BWK::Hollowmere::UI::Code::Views {

using hm::ui::NodeKind;

AdOfferIconView::AdOfferIconView() = default;
// Defined here, where ViewStyleSet is a complete type: the header only forward-declares it, and
// the unique_ptr member needs the full type to destroy it.
AdOfferIconView::~AdOfferIconView() = default;

void AdOfferIconView::Awake() {
    Node("showButton", NodeKind::Button).OnClick().Subscribe([this] {
        // The state is fetched at click time, so a click with none bound does nothing.
        if (Current()) Current()->Show();
    });
    root_ = &Node("root", NodeKind::Panel);
    progress_ = FindNode("progressImage");
    styles_ = StylesWithSlot(Root());
}

void AdOfferIconView::Render(Widgets::IAdOfferIconState& state) {
    Context().TrySetString("amount", state.Amount());
    styles_->Get(kStyleSlot).Apply(state.Style(), false);
    // With 0.25 of the time left the bar is filled to 0.75.
    if (progress_) progress_->SetFillAmount(1.0f - state.LeftTimePercent());
    const bool visible = state.Visible();
    if (root_->Active() != visible) root_->SetActive(visible);
}

AdOfferView::AdOfferView() = default;
AdOfferView::~AdOfferView() = default;

// 99999 is written as "99999", while 100000 already gives the infinity text.
std::string AdOfferView::KeyText(std::int32_t keys) { return keys < kInfiniteKeys ? std::to_string(keys) : kInfiniteText; }

void AdOfferView::Awake() {
    Node("closeButton", NodeKind::Button).OnClick().Subscribe([this] {
        if (Current()) Current()->Close();
    });
    useKey_ = &Node("useKeyButton", NodeKind::Button);
    useKey_->OnClick().Subscribe([this] {
        if (Current()) Current()->UseKey();
    });
    watch_ = &Node("watchButtonPanel", NodeKind::Host);
    purchaseOffer_ = &Node("purchaseOfferPanel", NodeKind::Host);
    styles_ = StylesWithSlot(Root());
}

void AdOfferView::Render(Widgets::IAdOfferState& state) {
    const std::int32_t keys = state.KeyAmount();
    Context().TrySetString("amount", state.Amount());
    Context().TrySetString("key_amount", KeyText(keys));
    styles_->Get(kStyleSlot).Apply(state.Style(), false);
    useKey_->SetInteractable(keys > 0);
    Show(*watch_, state.WatchButton());
    Show(*purchaseOffer_, state.PurchaseOffer());
}

}  // namespace BWK::Hollowmere::UI::Code::Views
