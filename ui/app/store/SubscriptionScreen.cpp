/*
 * Restores store purchases and sells the membership, both through one set of store callbacks that
 * defaults to the purchasing module. On the membership screen the view turns clicks into calls on
 * its state, and the state reads the store row afresh, maps a period to a product id and starts a
 * purchase that can outlast the screen. A restore asked for there is handed to the root flow found
 * through the state's context. The view's Awake has to run before Render, because it looks up the
 * nodes that Render shows and hides.
 */
#include "ui/app/store/SubscriptionScreen.h"

#include <utility>

#include "foundation/ecs/LookupExtensions.h"
#include "foundation/ecs/SkerrowExtensions.h"
#include "meta/economy/store/StoreItemDefComponent.h"
#include "meta/world/TREVariables.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/ecs/World.h"
#include "platform/engine/Engine.h"
#include "services/purchasing/PurchasingModule.h"
#include "ui/app/analytics/UiAnalyticsEvents.h"
#include "ui/app/appflow/AppFlow.h"
#include "ui/app/navigation/NavigatorExtensions.h"
#include "ui/app/navigation/UITransitions.h"
#include "ui/menu/consent/PublisherLinks.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

using Brindlewick::Modules::Purchasing::PurchaseResultPtr;
using Brindlewick::Modules::Purchasing::PurchasesRestored;
using Brindlewick::Modules::Purchasing::PurchasesRestoreFailed;
using Brindlewick::Modules::Purchasing::PurchasesRestoreResultPtr;
using ECS::Code::Store::StoreItemDefComponent;

namespace {

constexpr const char* kRestoreTag = "StorePurchasesRestoreFlow";

// Checks a callback at the moment it is needed, so a set with some callbacks left empty still
// serves the paths that do not use them. It returns the very reference it was given, so the
// argument must outlive the use of the result.
template <class F>
const F& Require(const F& service, const char* what) {
    if (!service) throw hm::core::InvalidOperationException(std::string("The store screens cannot ") + what);
    return service;
}

// The subscription's purchase runs on after the screen: it must hold nothing of it.
hm::tasks::Task<> PurchaseDetached(hm::tasks::Task<PurchaseResultPtr> purchase, std::string productId) {
    // Both arguments were taken by value and live in the coroutine's frame. A reference to the
    // caller's id would dangle once Subscribe returns while the store is still working.
    const PurchaseResultPtr result = co_await purchase;
    hm::core::Log::Info(SubscriptionState::kTag,
                        "Subscription to '" + productId + "': " + (result ? result->ToString() : std::string("no result")));
}

}  // namespace

// Each callback fetches the module instance when it is called, not when the set is built, so
// constructing a state with the default services does not yet reach the purchasing module.
PurchasingServices PurchasingServices::Game() {
    using Brindlewick::Modules::Purchasing::PurchasingModule;
    return PurchasingServices{
        .restorePurchases = [] { return PurchasingModule::Instance().Purchasing().RestorePurchases(); },
        .hasProduct = [](const std::string& id) { return PurchasingModule::Instance().Purchasing().HasProduct(id); },
        .localizedPrice = [](const std::string& id) { return PurchasingModule::Instance().Purchasing().GetLocalizedPriceString(id); },
        .purchase = [](std::string id) { return PurchasingModule::Instance().Purchasing().Purchase(std::move(id)); }};
}

// ---- StorePurchasesRestoreFlowState ----

hm::ui::Color StorePurchasesRestoreFlowState::BackgroundColor() const { return UITransitions::DefaultBgColor; }

hm::tasks::Task<> StorePurchasesRestoreFlowState::Run() {
    // Takes a copy, because the function is moved into the processing popup on the next step while
    // `services_` keeps its own.
    std::function<hm::tasks::Task<PurchasesRestoreResultPtr>()> restore = Require(services_.restorePurchases, "restore purchases");
    hm::tasks::Task<PurchasesRestoreResultPtr> restoring =
        NavigatorExtensions::PushProcessing<PurchasesRestoreResultPtr>(FlowNavigator(), std::move(restore));
    const PurchasesRestoreResultPtr result = co_await restoring;
    if (!result) {
        hm::core::Log::Info(kRestoreTag, "The store gave no answer to the restore");
        co_return;
    }
    // A result that is neither of the two kinds tested here falls through and ends the flow
    // without an alert.
    if (const auto* restored = result->As<PurchasesRestored>()) {
        hm::tasks::Task<bool> shown = NavigatorExtensions::PushOkAlert(FlowNavigator(), kRestoredStyle, false,
                                                                       std::to_string(restored->RestoredPurchases()), false);
        co_await shown;
    } else if (const auto* failed = result->As<PurchasesRestoreFailed>()) {
        hm::tasks::Task<bool> shown = NavigatorExtensions::PushOkAlert(FlowNavigator(), kFailedStyle, false, failed->ErrorMessage(), false);
        co_await shown;
    }
}

// ---- SubscriptionState ----

SubscriptionState::SubscriptionState(hm::ui::ViewReference view, PurchasingServices services)
    : ViewState(std::move(view)), services_(std::move(services)) {}

void SubscriptionState::InitState() { Analytics::SendNavigation(kRoute, Analytics::AnalyticsNavigationEventAction::Open); }

void SubscriptionState::Dispose() { Analytics::SendNavigation(kRoute, Analytics::AnalyticsNavigationEventAction::Close); }

// Goes from the tuning singleton to the row its key names on every call, so callers see the
// current tuning and hold no reference into the world's storage.
StoreItemDefComponent SubscriptionState::ItemDef() const {
    hm::ecs::World& world = hm::ecs::World::Default();
    const auto tuning = Skerrow::SkerrowExtensions::FilterSingleton<ECS::Code::TREVariables::TREVariablesComponent>(world).Instance();
    return Skerrow::LookupExtensions::FilterLookup<StoreItemDefComponent>(world).GetData(tuning.vipMembershipPurchaseKey);
}

std::int32_t SubscriptionState::Variants() const { return static_cast<std::int32_t>(ItemDef().productIds.size()); }

std::string SubscriptionState::ProductId(std::int32_t variant) const {
    const std::vector<std::string> ids = ItemDef().productIds;
    // Periods count from 1 and the list from 0: with two ids, variant 2 gives `ids[1]` and variant
    // 3 gives an empty string, which callers take as "not listed".
    if (variant < 1 || variant > static_cast<std::int32_t>(ids.size())) return {};
    return ids[static_cast<std::size_t>(variant - 1)];
}

std::string SubscriptionState::Price(std::int32_t variant) const {
    const std::string id = ProductId(variant);
    // An unlisted period returns before the callback is required, so it gives an empty price even
    // when no price service is set.
    return id.empty() ? std::string() : Require(services_.localizedPrice, "read prices")(id);
}

bool SubscriptionState::CanSubscribe() const {
    // Required before any id is read, so a missing callback throws here even for a row that lists
    // no products.
    const auto& owns = Require(services_.hasProduct, "ask for owned products");
    // Checks the three periods the screen can show and stops at the first one owned. Unlisted
    // periods are skipped, so a row without ids yields true.
    for (std::int32_t variant = 1; variant <= 3; ++variant) {
        const std::string id = ProductId(variant);
        if (!id.empty() && owns(id)) return false;
    }
    return true;
}

void SubscriptionState::Subscribe() {
    Analytics::SendClick(kRoute, "subscribe");
    // The selection starts at 0 and variants at 1: Month has the value 1, becomes variant 2 and so
    // picks the second product id.
    const std::string id = ProductId(static_cast<std::int32_t>(Selection()) + 1);
    if (id.empty()) {
        hm::core::Log::Warning(kTag, "The membership '" + ItemDef().key + "' offers no such period");
        return;
    }
    // The task is let go without being awaited, so this returns at once and the purchase result
    // goes no further than the log line in PurchaseDetached.
    PurchaseDetached(Require(services_.purchase, "buy products")(id), id).Forget();
}

void SubscriptionState::RestorePurchases() {
    Analytics::SendClick(kRoute, "restore_purchases");
    // The flow belongs to the root flow rather than to this screen, so a screen placed outside one
    // can only log the request.
    if (AppFlowState* flow = AppFlowState::Of(Context())) flow->ShowPurchasesRestore();
    else hm::core::Log::Error(kTag, "No root flow to restore the purchases");
}

void SubscriptionState::Close() {
    // Calls a copy, so the function stays alive even if closing drops the widget that holds it.
    const std::function<void()> onClose = Widget().OnClose;
    if (onClose) onClose();
}

}  // namespace BWK::Hollowmere::UI::Code::Widgets

namespace BWK::Hollowmere::UI::Code::Views {

using Widgets::SubscriptionSelection;
using Widgets::SubscriptionState;

// Looks up the current state at each click instead of capturing one at subscription, so a click
// that comes while the view has no state does nothing.
void SubscriptionView::OnClick(const char* button, std::function<void(SubscriptionState&)> action) {
    Node(button, hm::ui::NodeKind::Button).OnClick().Subscribe([this, action = std::move(action)] {
        if (SubscriptionState* state = Current()) action(*state);
    });
}

void SubscriptionView::Awake() {
    PartOf::Awake();
    OnClick("closeButton", [](SubscriptionState& s) { s.Close(); });
    OnClick("restoreButton", [](SubscriptionState& s) { s.RestorePurchases(); });
    OnClick("subscribeButton", [](SubscriptionState& s) { s.Subscribe(); });
    OnClick("weekButton", [](SubscriptionState& s) { s.SetSelection(SubscriptionSelection::Week); });
    OnClick("monthButton", [](SubscriptionState& s) { s.SetSelection(SubscriptionSelection::Month); });
    OnClick("yearButton", [](SubscriptionState& s) { s.SetSelection(SubscriptionSelection::Year); });
    // Captures nothing, so the link handlers can keep their own copies after Awake has returned.
    // The links themselves are loaded at the click.
    const auto open = [](const std::string& url) { hm::engine::Engine::Instance().GetApplication().OpenURL(url); };
    OnClick("termsButton", [open](SubscriptionState&) { open(Widgets::Consent::PublisherLinks::Load()->TermsOfService()); });
    OnClick("privacyButton", [open](SubscriptionState&) { open(Widgets::Consent::PublisherLinks::Load()->PrivacyPolicy()); });
    // Render dereferences these pointers without a null check, so a node used there must be looked
    // up here first.
    weekRoot_ = &Node("weekRoot");
    monthRoot_ = &Node("monthRoot");
    yearRoot_ = &Node("yearRoot");
    weekSelected_ = &Node("weekSelected");
    monthSelected_ = &Node("monthSelected");
    yearSelected_ = &Node("yearSelected");
    subscribe_ = &Node("subscribeButton");
}

void SubscriptionView::Render(SubscriptionState& state) {
    const std::int32_t variants = state.Variants();
    // The same thresholds choose the prices here and the roots below. With two product ids, the
    // week and month prices are set and their roots shown, while the year price is left untouched
    // and its root hidden.
    if (variants > 0) SetVariable("week_price", state.WeekPrice());
    if (variants >= 2) SetVariable("month_price", state.MonthPrice());
    if (variants > 2) SetVariable("year_price", state.YearPrice());
    ApplyStyle("Default");
    SetActive(*weekRoot_, variants > 0);
    SetActive(*monthRoot_, variants >= 2);
    SetActive(*yearRoot_, variants > 2);
    // Owning any one of the periods hides the button, whichever period is selected.
    SetActive(*subscribe_, state.CanSubscribe());
    const SubscriptionSelection selected = state.Selection();
    SetActive(*weekSelected_, selected == SubscriptionSelection::Week);
    SetActive(*monthSelected_, selected == SubscriptionSelection::Month);
    SetActive(*yearSelected_, selected == SubscriptionSelection::Year);
}

}  // namespace BWK::Hollowmere::UI::Code::Views
