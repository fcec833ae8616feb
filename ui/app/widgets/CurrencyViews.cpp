/*
 * Puts the states of the currency counters and the menu tab onto the nodes of their templates.
 * Each view's Awake looks up nodes and creates the style objects, so it must run before anything
 * that renders or refreshes. CurrencyView splits its work: Render moves the slider and sets a
 * flag, and Update later turns that flag into a text refresh. The other two views write everything
 * directly in Render.
 */
#include "ui/app/widgets/CurrencyViews.h"

#include <string>

#include "foundation/numeric/BigString.h"
#include "foundation/styles/StyleContext.h"
#include "foundation/styles/ViewStyleSet.h"

namespace BWK::Hollowmere::UI::Code::Views {
namespace {

using hm::ui::NodeKind;
using Skerrow::Numeric::BigDouble;
using Skerrow::Numeric::BigString;

constexpr const char* kStyleSlot = "style";

}  // namespace

// ---- CurrencyView ----

CurrencyView::CurrencyView() = default;
// Defined here because the header only forward-declares the style types, and unique_ptr needs them
// complete to delete them.
CurrencyView::~CurrencyView() = default;

void CurrencyView::Awake() {
    amountSlider_ = FindNode("amountSlider");
    style_ = std::make_unique<Velloran::StyleComponents::ViewStyleSet>(Root());
    style_->Get(kStyleSlot);  // a template without the slot is refused here, not at the first refresh
    styleContext_ = std::make_unique<Velloran::StyleComponents::StyleContext>(Context(), Name());
}

void CurrencyView::OnActivate() {
    if (!Current()) return;
    nextRefreshTime_ = 0;
    effectTarget_.SetKey(Current()->Style());
    RefreshTexts(*Current());
}

void CurrencyView::OnDeactivate() { effectTarget_.SetKey({}); }

void CurrencyView::Render(Widgets::ICurrencyState& state) {
    // For 30 of a limit of 120 the slider gets 0.25; without a limit it keeps its last value.
    if (const std::optional<BigDouble> limit = state.Limit(); limit && amountSlider_)
        amountSlider_->SetValue((state.Amount() / *limit).ToFloatOrThrow());
    refreshRequired_ = true;
}

void CurrencyView::Update(const hm::ui::UiFrame& frame) {
    if (!Current()) return;
    if (Root().ActiveInHierarchy()) effectTarget_.Follow(Root().layoutRect);
    // The wait ends strictly after the due time: a refresh at 10.00 sets 10.15, so a change at
    // 10.05 stays flagged until the first frame past that, and several changes in between share
    // one refresh.
    if (!refreshRequired_ || frame.unscaledTime <= nextRefreshTime_) return;
    refreshRequired_ = false;
    nextRefreshTime_ = frame.unscaledTime + kRefreshSeconds;
    RefreshTexts(*Current());
}

void CurrencyView::RefreshTexts(Widgets::ICurrencyState& state) {
    ++textRefreshes_;
    const std::optional<BigDouble> limit = state.Limit();
    styleContext_->SetVariable("amount", BigString::ToString(state.Amount()));
    // Without a limit the variable is still written, as zero, so no earlier limit stays in it.
    styleContext_->SetVariable("limit", BigString::ToString(limit ? *limit : BigDouble::Zero));
    style_->Get(kStyleSlot).Apply(state.Style(), false);
}

// ---- HardCurrencyView ----

HardCurrencyView::HardCurrencyView() = default;
HardCurrencyView::~HardCurrencyView() = default;

void HardCurrencyView::Awake() {
    button_ = &Node("button", NodeKind::Button);
    // Current() is read at tap time, so this handler, subscribed once, serves whichever state is
    // shown then.
    button_->OnClick().Subscribe([this] {
        if (Current() && Current()->ShowPlusButton()) Current()->OnClick();
    });
    plusRoot_ = &Node("plusRoot");
    style_ = std::make_unique<Velloran::StyleComponents::ViewStyleSet>(Root());
    style_->Get(kStyleSlot);
    styleContext_ = std::make_unique<Velloran::StyleComponents::StyleContext>(Context(), Name());
}

void HardCurrencyView::Render(Widgets::IHardCurrencyState& state) {
    styleContext_->SetVariable("amount", std::to_string(state.Amount()));
    style_->Get(kStyleSlot).Apply(state.CurrencyKey(), false);
    const bool plus = state.ShowPlusButton();
    plusRoot_->SetActive(plus);
    button_->SetInteractable(plus);
}

// ---- BottomMenuTabView ----

BottomMenuTabView::BottomMenuTabView() = default;
BottomMenuTabView::~BottomMenuTabView() = default;

void BottomMenuTabView::Awake() {
    button_ = &Node("button", NodeKind::Button);
    button_->OnClick().Subscribe([this] {
        // A tap on the selected tab is dropped here too, not only by the interactable flag set in
        // Render.
        if (Current() && !Current()->Selected()) Current()->Click();
    });
    notifyRoot_ = &Node("notifyRoot");
    style_ = std::make_unique<Velloran::StyleComponents::ViewStyleSet>(Root());
    style_->Get(kStyleSlot);
}

void BottomMenuTabView::Render(Widgets::IBottomMenuTabState& state) {
    style_->Get(kStyleSlot).Apply(state.Style(), false);
    button_->SetInteractable(!state.Selected());
    notifyRoot_->SetActive(state.NotifyActive());
}

}  // namespace BWK::Hollowmere::UI::Code::Views
