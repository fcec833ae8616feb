/*
 * Draws the store overlay: views copy values from their widget states into named template
 * variables and nodes, and a registration function ties widgets, states and templates together.
 * Awake looks up and keeps the node pointers that Render later uses, so it has to run first.
 * Render fills a view from its state, while Update refreshes only the countdown texts, at most
 * once per kCountdownPeriod. Cards show their buttons and previews as child states placed in host
 * nodes.
 */
#include "ui/features/store/StoreViews.h"

#include <cctype>

#include "platform/ui/views/ViewState.h"
#include "ui/app/widgets/common/PurchaseButtonViews.h"
#include "ui/app/modules/UiViewTemplates.h"

namespace BWK::Hollowmere::UI::Code::Views {

using hm::core::DateTime;
using hm::ui::NodeKind;

namespace {

// Writes the four parts as plain numbers without leading zeros, under the prefix plus a suffix:
// "ends_in" gives "ends_in_d", "ends_in_h", "ends_in_m" and "ends_in_s".
void SetCountdownVariables(PartView& view, const char* prefix, const Countdown& countdown,
                           const std::function<void(std::string_view, std::string_view)>& set) {
    (void)view;
    const std::string p(prefix);
    set(p + "_d", std::to_string(countdown.days));
    set(p + "_h", std::to_string(countdown.hours));
    set(p + "_m", std::to_string(countdown.minutes));
    set(p + "_s", std::to_string(countdown.seconds));
}

}  // namespace

// Splits the time left into days, hours, minutes and seconds. Whole seconds are counted first, so
// a fraction is dropped: 93784 seconds gives 1 day, 2 hours, 3 minutes and 4 seconds. An end at or
// before now returns a default Countdown, which keeps negative parts out of the texts.
Countdown Countdown::Between(DateTime now, DateTime end) {
    const std::int64_t span = end.Ticks() - now.Ticks();
    if (span <= 0) return {};
    const std::int64_t seconds = span / DateTime::TicksPerSecond;
    return {.days = seconds / 86400, .hours = seconds / 3600 % 24, .minutes = seconds / 60 % 60, .seconds = seconds % 60};
}

// ---- StoreView ----

void StoreView::Awake() {
    PartOf::Awake();
    // Either button may be absent from the template; the ones found close the store in the same
    // way.
    for (const char* button : {"closeButton", "closeBgButton"})
        if (hm::ui::ViewNode* node = FindNode(button))
            node->OnClick().Subscribe([this] {
                // The state is looked up at click time, not captured, so a click with no current
                // state does nothing.
                if (Current()) Current()->Close();
            });
    elements_ = &Node("elementsPanel", NodeKind::Host);
}

void StoreView::Render(Widgets::StoreState& state) {
    Show(*elements_, state.Elements());
    ApplyStyle("Default");
}

void StoreHeaderView::Render(Widgets::StoreHeaderState& state) {
    SetVariable("category", state.Widget().StoreCategoryKey);
    ApplyStyle(state.Style());
}

// ---- StoreRealPurchaseView ----

std::string StoreRealPurchaseView::NicifyAmount(const std::string& text) {
    // Puts one gap before the last three digits: "12500" becomes "12<space=7>500", and "1234567"
    // becomes "1234<space=7>567" with no second gap. Texts of three characters or fewer return
    // early, which also keeps the unsigned subtraction below from wrapping.
    if (text.size() <= 3) return text;
    const std::size_t split = text.size() - 3;
    // A text such as "1.5K" has a non-digit among its last three characters and is returned
    // unchanged.
    for (std::size_t i = split; i < text.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return text;
    return text.substr(0, split) + "<space=7>" + text.substr(split);
}

void StoreRealPurchaseView::Awake() {
    PartOf::Awake();
    preview_ = FindNode("dropsPreview");
    button_ = &Node("purchaseButtonView", NodeKind::Host);
    notify_ = FindNode("notifyRoot");
    endsIn_ = FindNode("endsInRoot");
    // Cleared first so that a repeated Awake doesn't list the same roots twice.
    purchaseCountRoots_.clear();
    // Missing numbers are skipped, so positions in the list follow the roots found, not the
    // numbers in their names.
    for (int i = 1; i <= kMostPurchaseCountRoots; ++i)
        if (hm::ui::ViewNode* root = FindNode("purchaseCount" + std::to_string(i))) purchaseCountRoots_.push_back(root);
}

void StoreRealPurchaseView::Render(Widgets::StoreRealPurchaseState& state) {
    // Amounts are numbered from 1, and the first one's variable has no number: "amount",
    // "amount2", "amount3" and so on.
    const int amounts = std::min<int>(kDropCount, static_cast<int>(state.Drops().size()));
    for (int n = 1; n <= amounts; ++n)
        SetVariable(n == 1 ? std::string("amount") : "amount" + std::to_string(n), NicifyAmount(state.Amount(n)));
    SetVariable("item_key", state.ItemKey());
    ApplyStyle(state.Style());
    if (preview_) Show(*preview_, state.DropsPreview());
    Show(*button_, state.PurchaseButton());
    // The first PurchaseCount() roots are on and the rest off: a count of 2 with three roots shows
    // the first two.
    for (std::size_t i = 0; i < purchaseCountRoots_.size(); ++i)
        SetActive(*purchaseCountRoots_[i], static_cast<std::int32_t>(i) < state.PurchaseCount());
    if (notify_) SetActive(*notify_, state.Notify());
    // Only the presence of an end time counts here; the numbers themselves are written by
    // SetCountdown.
    if (endsIn_) SetActive(*endsIn_, state.EndsIn().has_value());
}

void StoreRealPurchaseView::SetCountdown(const Widgets::StoreRealPurchaseState& state) {
    const std::optional<DateTime> end = state.EndsIn();
    // Without an end time or a countdown root there is nothing to show, so the variables and the
    // style stay as they are.
    if (!end || !endsIn_) return;
    SetCountdownVariables(*this, "ends_in", Countdown::Between(DateTime::Now(), *end),
                          [this](std::string_view key, std::string_view value) { SetVariable(key, value); });
    // The style is applied again after the variables change, in the same order as in Render.
    ApplyStyle(state.Style());
}

void StoreRealPurchaseView::Update(const hm::ui::UiFrame& frame) {
    // The null check comes first because the state is dereferenced below.
    if (!Current() || frame.unscaledTime - lastUpdate_ < kCountdownPeriod) return;
    lastUpdate_ = frame.unscaledTime;
    SetCountdown(*Current());
}

// ---- CurrenciesStorePurchaseView ----

void CurrenciesStorePurchaseView::Awake() {
    PartOf::Awake();
    // Unlike the optional nodes of the offer card, these are dereferenced in Render without a null
    // check.
    freeTime_ = &Node("freeTimeRoot");
    notify_ = &Node("notifyRoot");
    lock_ = &Node("lockRoot");
    button_ = &Node("purchaseButtonView", NodeKind::Host);
}

void CurrenciesStorePurchaseView::Render(Widgets::CurrenciesStorePurchaseState& state) {
    SetVariable("item_key", state.ItemKey());
    SetVariable("amount", state.Amount());
    ApplyStyle(state.Style());
    SetActive(*freeTime_, state.HasSpecialFreeTimer());
    SetActive(*notify_, state.Notify());
    SetActive(*lock_, state.Locked());
    Show(*button_, state.PurchaseButton());
}

// Relies on the caller to have checked HasSpecialFreeTimer(), since SpecialFreeTime() is read here
// without a test that a time is set.
void CurrenciesStorePurchaseView::SetCountdown(const Widgets::CurrenciesStorePurchaseState& state) {
    SetCountdownVariables(*this, "free_time", Countdown::Between(DateTime::Now(), state.SpecialFreeTime()),
                          [this](std::string_view key, std::string_view value) { SetVariable(key, value); });
    ApplyStyle(state.Style());
}

void CurrenciesStorePurchaseView::Update(const hm::ui::UiFrame& frame) {
    // While no timer runs, lastUpdate_ is left alone, so a timer that starts after a longer pause
    // is drawn on the next Update instead of waiting out a full period.
    if (!Current() || !Current()->HasSpecialFreeTimer() || frame.unscaledTime - lastUpdate_ < StoreRealPurchaseView::kCountdownPeriod)
        return;
    lastUpdate_ = frame.unscaledTime;
    SetCountdown(*Current());
}

// ---- Registration ----

void RegisterStore(const StoreViewNames& names, ECS::Code::CurrenciesStore::CurrenciesStorePurchaseSystem* purchaseSystem,
                   Widgets::StoreScreenServices services) {
    using hm::ui::StateProvider;
    using hm::ui::ViewReference;
    const auto templateOf = [](const std::string& name) { return UiViewTemplates::Get(name); };
    // These three lookups must be set before the provider lambdas below, which capture services by
    // value: a later change would not reach their copies. They resolve a template each time a
    // row's name is asked for.
    services.offerView = [](const std::string& name) { return ViewReference::Of<StoreRealPurchaseView>(UiViewTemplates::Get(name)); };
    services.currenciesItemView = [](const std::string& name) {
        return ViewReference::Of<CurrenciesStorePurchaseView>(UiViewTemplates::Get(name));
    };
    services.headerView = [](const std::string& name) { return ViewReference::Of<StoreHeaderView>(UiViewTemplates::Get(name)); };

    // The store and button templates are resolved here, once, so UiViewTemplates must be able to
    // supply them when RegisterStore is called.
    const ViewReference store = ViewReference::Of<StoreView>(templateOf(names.storeView));
    StateProvider::Register<Widgets::StoreWidget>([store] { return std::make_unique<Widgets::StoreState>(store); });
    StateProvider::Register<Widgets::StoreHeaderWidget>([services] { return std::make_unique<Widgets::StoreHeaderState>(services); });
    StateProvider::Register<Widgets::StoreRealPurchaseWidget>(
        [services] { return std::make_unique<Widgets::StoreRealPurchaseState>(services); });
    const Widgets::StorePurchaseButtonState::Views offerButtons{
        .iapButtonView = ViewReference::Of<Common::IapButtonView>(templateOf(names.iapButtonView)),
        .breakButtonView = ViewReference::Of<Common::BreakButtonView>(templateOf(names.breakButtonView)),
        .adButtonView = ViewReference::Of<Common::AdButtonView>(templateOf(names.adButtonView)),
        .freeButtonView = ViewReference::Of<Common::FreeButtonView>(templateOf(names.freeButtonView))};
    StateProvider::Register<Widgets::StorePurchaseButtonWidget>(
        [offerButtons] { return std::make_unique<Widgets::StorePurchaseButtonState>(offerButtons); });
    // The purchase system is captured as a raw pointer and handed to each state created, so it
    // must outlive both this registration and those states.
    StateProvider::Register<Widgets::CurrenciesStorePurchaseWidget>(
        [purchaseSystem, services] { return std::make_unique<Widgets::CurrenciesStorePurchaseState>(purchaseSystem, services); });
    // The free and advert buttons reuse the offer buttons' view references; only the hard currency
    // button needs its own template.
    const Widgets::CurrenciesStorePurchaseButtonState::Views currencyButtons{
        .freeButtonView = offerButtons.freeButtonView,
        .adButtonView = offerButtons.adButtonView,
        .hardCurrencyButtonView = ViewReference::Of<Common::HardCurrencyButtonView>(templateOf(names.hardCurrencyButtonView))};
    StateProvider::Register<Widgets::CurrenciesStorePurchaseButtonWidget>([purchaseSystem, currencyButtons] {
        return std::make_unique<Widgets::CurrenciesStorePurchaseButtonState>(purchaseSystem, currencyButtons);
    });
}

}  // namespace BWK::Hollowmere::UI::Code::Views
