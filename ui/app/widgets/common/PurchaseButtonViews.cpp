/*
 * Binds the purchase buttons' templates to their states. The shared base subscribes the taps and
 * creates the style objects in Awake, which has to come before SetVariable or ApplyDefaultStyle,
 * as both use those objects unchecked. Each Render then fills its variables, applies the default
 * preset and, where the button can be unavailable, switches between two roots. BreakButtonView
 * also feeds its own state: Sample writes the clock into it, and Render reads that value back to
 * work out the countdown.
 */
#include "ui/app/widgets/common/PurchaseButtonViews.h"

#include <string>

#include "foundation/styles/StyleContext.h"
#include "foundation/styles/ViewStyleSet.h"
#include "ui/app/widgets/common/GemsText.h"
#include "platform/ui/views/ViewNode.h"

namespace BWK::Hollowmere::UI::Code::Views::Common {
namespace {

namespace W = Widgets::Common;
constexpr const char* kStyleSlot = "style";
constexpr const char* kButtons = "buttons";

void ShowOneOf(hm::ui::ViewNode& shown, hm::ui::ViewNode& hidden) {
    shown.SetActive(true);
    hidden.SetActive(false);
}

}  // namespace

template <class TState>
PurchaseButtonView<TState>::~PurchaseButtonView() = default;

template <class TState>
void PurchaseButtonView<TState>::Awake() {
    // Every button below "buttons" reports to the state shown at tap time.
    if (hm::ui::ViewNode* buttons = this->FindNode(kButtons)) {
        // Depth-first walk with an explicit stack, so buttons at any depth are found, including
        // ones nested in another button and the "buttons" node itself if it is one. The last child
        // is visited first, which does not matter because each button gets its own subscription.
        std::vector<hm::ui::ViewNode*> pending{buttons};
        while (!pending.empty()) {
            hm::ui::ViewNode* node = pending.back();
            pending.pop_back();
            if (node->Kind() == hm::ui::NodeKind::Button)
                node->OnClick().Subscribe([this] {
                    if (TState* state = this->Current()) state->OnClick();
                });
            for (const auto& child : node->Children()) pending.push_back(child.get());
        }
    }
    style_ = std::make_unique<Velloran::StyleComponents::ViewStyleSet>(this->Root());
    style_->Get(kStyleSlot);
    styleContext_ = std::make_unique<Velloran::StyleComponents::StyleContext>(this->Context(), this->Name());
}

template <class TState>
void PurchaseButtonView<TState>::SetVariable(std::string_view key, std::string_view value) {
    styleContext_->SetVariable(key, value);
}

template <class TState>
void PurchaseButtonView<TState>::ApplyDefaultStyle() {
    style_->Get(kStyleSlot).Apply(kDefaultStyle, false);
}

// The template's members are defined in this file, so a view over a further state interface needs
// its own line here or it will not link.
template class PurchaseButtonView<W::IHardCurrencyButtonState>;
template class PurchaseButtonView<W::IAdButtonState>;
template class PurchaseButtonView<W::IIapButtonState>;
template class PurchaseButtonView<W::IFreeButtonState>;
template class PurchaseButtonView<W::IBreakButtonState>;

// Each part is the whole span in that unit, reduced by the next larger one. A span of 1 day, 2 h,
// 30 min and 5 s is 26 whole hours, and 26 % 24 gives 2; days are not reduced. A break that ended
// 90 s ago gives 0 days, 0 hours, -1 minutes and -30 seconds.
BreakParts BreakParts::Between(hm::core::DateTime now, hm::core::DateTime breakTime) {
    using hm::core::DateTime;
    // A signed span; C++ division truncates toward zero, as the parts of a span do.
    const long long ticks = static_cast<long long>(breakTime.Ticks()) - static_cast<long long>(now.Ticks());
    return BreakParts{.days = ticks / DateTime::TicksPerDay,
                      .hours = static_cast<int>(ticks / DateTime::TicksPerHour % 24),
                      .minutes = static_cast<int>(ticks / DateTime::TicksPerMinute % 60),
                      .seconds = static_cast<int>(ticks / DateTime::TicksPerSecond % 60)};
}

void HardCurrencyButtonView::Render(W::IHardCurrencyButtonState& state) {
    SetVariable("price_currency", state.CurrencyKey());
    SetVariable("price_currency_amount", std::to_string(state.Amount()));
    SetVariable("price", std::to_string(state.Price()));
    SetVariable("price_gems", W::GemsText(state.Price()));
    ApplyDefaultStyle();
    // Holding exactly the price is enough: 25 gems cover a price of 25.
    if (state.Amount() >= state.Price())
        ShowOneOf(Node("availableRoot"), Node("unavailableRoot"));
    else
        ShowOneOf(Node("unavailableRoot"), Node("availableRoot"));
}

void AdButtonView::Render(W::IAdButtonState& state) {
    ApplyDefaultStyle();
    if (state.AdAvailable())
        ShowOneOf(Node("adAvailableRoot"), Node("adUnavailableRoot"));
    else
        ShowOneOf(Node("adUnavailableRoot"), Node("adAvailableRoot"));
}

void IapButtonView::Render(W::IIapButtonState& state) {
    SetVariable("price", state.Price());
    ApplyDefaultStyle();
    if (state.Available())
        ShowOneOf(Node("availableRoot"), Node("unavailableRoot"));
    else
        ShowOneOf(Node("unavailableRoot"), Node("availableRoot"));
}

void FreeButtonView::Render(W::IFreeButtonState&) { ApplyDefaultStyle(); }

// Uses the time stored by the last Update, which is 0 before the first frame.
void BreakButtonView::OnActivate() { Sample(unscaledTime_); }

// The time is stored even without a state, so that a later activation has it. The interval counts
// from the frame that sampled: after one at 11.25 the next comes at 12.25 or later.
void BreakButtonView::Update(const hm::ui::UiFrame& frame) {
    unscaledTime_ = frame.unscaledTime;
    if (Current() && frame.unscaledTime - lastAtomDateTimeUpdateTime_ >= kSampleSeconds) Sample(frame.unscaledTime);
}

// Without a state nothing is recorded, so the interval does not restart for a sample that was
// never taken.
void BreakButtonView::Sample(double unscaledTime) {
    if (!Current()) return;
    lastAtomDateTimeUpdateTime_ = unscaledTime;
    Current()->SetAtomDateTimeNow(hm::core::DateTime::Now());
}

void BreakButtonView::Render(W::IBreakButtonState& state) {
    const BreakParts parts = BreakParts::Between(state.AtomDateTimeNow(), state.BreakTime());
    SetVariable("break_d", std::to_string(parts.days));
    SetVariable("break_h", std::to_string(parts.hours));
    SetVariable("break_m", std::to_string(parts.minutes));
    SetVariable("break_s", std::to_string(parts.seconds));
    ApplyDefaultStyle();
}

}  // namespace BWK::Hollowmere::UI::Code::Views::Common
