/*
 * Connects the offline reward popup and its currency lines to their states. Awake looks up nodes
 * and builds the style set, so it has to run before Render, which dereferences both without a
 * check. Taps go the other way, to whichever state is current at that moment.
 */
#include "ui/menu/offline/OfflineRewardViews.h"

#include "foundation/numeric/BigString.h"
#include "foundation/styles/StyleContext.h"
#include "foundation/styles/ViewStyleSet.h"
#include "ui/app/widgets/ViewStyles.h"

namespace BWK::Hollowmere::UI::Code::Views {
namespace {

using hm::ui::NodeKind;
using Velloran::StyleComponents::StyleContext;

}  // namespace

// Defaulted here because the header only forward-declares the style classes, and destroying the
// unique_ptr members needs the complete types.
OfflineRewardView::OfflineRewardView() = default;
OfflineRewardView::~OfflineRewardView() = default;

void OfflineRewardView::Awake() {
    Node("collectButton", NodeKind::Button).OnClick().Subscribe([this] {
        if (Current()) Current()->ApplyReward();
    });
    panel_ = &Node("rewardPanel", NodeKind::Host);
    styles_ = StylesWithSlot(Root());
}

void OfflineRewardView::Render(Widgets::IOfflineRewardState& state) {
    styles_->Get(kStyleSlot).Apply("Default", false);
    Show(*panel_, state.RewardState());
}

RewardCurrencyView::RewardCurrencyView() = default;
RewardCurrencyView::~RewardCurrencyView() = default;

void RewardCurrencyView::Awake() {
    styles_ = StylesWithSlot(Root());
    styleContext_ = std::make_unique<StyleContext>(Context(), Name());
}

void RewardCurrencyView::Render(Widgets::IRewardCurrencyState& state) {
    const std::string currency = state.Currency();
    styleContext_->SetVariable("amount", Skerrow::Numeric::BigString::ToString(state.Amount()));
    styleContext_->SetVariable("sprite", currency);
    // The currency string doubles as the style preset name, so each currency needs a preset of the
    // same name in this slot.
    styles_->Get(kStyleSlot).Apply(currency, false);
}

}  // namespace BWK::Hollowmere::UI::Code::Views
