/*
 * Shows limited store offers one after another as popups over a dark background, each holding a
 * purchase card for one item. The flow waits for each popup's route to end before it pushes the
 * next. A popup closes through its OnClose, called either by the close button or after a purchase
 * started on its card has ended. Opening, closing and the purchase click are reported under the
 * same placement.
 */
#include "ui/app/store/StoreLimitedOfferReveal.h"

#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/ui/navigation/Navigator.h"
#include "services/analytics/AnalyticsArg.h"
#include "ui/app/analytics/UiAnalyticsEvents.h"
#include "ui/app/navigation/OwnRoute.h"
#include "ui/app/store/StoreFlows.h"
#include "ui/features/store/StoreRealPurchaseWidget.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

namespace {

constexpr hm::ui::Color kRevealBackground = hm::ui::Color::Rgba(0, 0, 0, 0.8f);

}  // namespace

// ---- StoreLimitedOfferRevealFlowState ----

hm::ui::Color StoreLimitedOfferRevealFlowState::BackgroundColor() const { return kRevealBackground; }

hm::tasks::Task<> StoreLimitedOfferRevealFlowState::Run() {
    // Copied because the loop is suspended while each popup shows, and its iterators must not
    // depend on the widget staying the same. An empty list ends the flow at once.
    const std::vector<std::string> keys = Widget().RevealedStoreItemKeys;
    for (const std::string& key : keys) {
        // The page builder captures the key by value, as it outlives this statement inside the
        // route. It is handed the popup's own route, from which OnClose is made.
        hm::ui::RoutePtr route = OwnFadeRoute({kPopupRoute, hm::ui::ModalType::Popup}, kFade, kFade, [key](const OwnRoutePtr& own) {
            auto page = std::make_shared<StoreLimitedOfferRevealWidget>(key);
            page->OnClose = PopOwn(own);
            return page;
        });
        hm::tasks::Task<std::any> closed = FlowNavigator()->Push(std::move(route));
        co_await closed;
    }
}

// ---- StoreLimitedOfferRevealState ----

StoreLimitedOfferRevealState::StoreLimitedOfferRevealState(hm::ui::ViewReference view)
    : ViewState(std::move(view)), offer_(CreateChild([this](hm::ui::BuildContext&) { return BuildOffer(); })) {}

void StoreLimitedOfferRevealState::InitState() {
    using Brindlewick::Modules::Analytics::AnalyticsArg;
    Analytics::SendUiEvent(Analytics::AnalyticsNavigationEvent(
        kPlacement, Analytics::AnalyticsNavigationEventAction::Open,
        Brindlewick::Modules::Analytics::MakeArgs({AnalyticsArg("item", Widget().StoreItemKey)})));
}

// Sent on disposal rather than from Close, so the report does not depend on how the popup went
// away.
void StoreLimitedOfferRevealState::Dispose() {
    Analytics::SendNavigation(kPlacement, Analytics::AnalyticsNavigationEventAction::Close);
}

hm::ui::WidgetPtr StoreLimitedOfferRevealState::BuildOffer() {
    auto card = std::make_shared<StoreRealPurchaseWidget>(Widget().StoreItemKey, kPlacement);
    // The card hands over the purchase as a task and does not wait for the handling, hence Forget.
    card->OnPurchaseInitiated = [this](hm::tasks::Task<> purchase) { HandlePurchase(std::move(purchase)).Forget(); };
    return card;
}

// Waits for the purchase and then closes the popup whatever the outcome: AwaitWithin swallows a
// failure after logging it, so a failed or cancelled purchase closes it as well.
hm::tasks::Task<> StoreLimitedOfferRevealState::HandlePurchase(hm::tasks::Task<> purchase) {
    Analytics::SendClick(kPlacement, kPurchaseButtonPrefix + Widget().StoreItemKey);
    // Kept as a local so that the check after the wait does not have to go through this state,
    // which may be gone by then.
    const hm::reactive::Lifetime lifetime = Lifetime();
    hm::tasks::Task<> ended = AwaitWithin(std::move(purchase), lifetime, "The store purchase of a limited offer");
    co_await ended;
    // A popup that went meanwhile has also ended this wait by cancellation: nothing runs here.
    if (!lifetime.IsDisposed()) Close();
}

void StoreLimitedOfferRevealState::Close() {
    // Calls a copy, because closing may destroy the widget that owns the function while it is
    // still running.
    const std::function<void()> onClose = Widget().OnClose;
    if (onClose) onClose();
}

}  // namespace BWK::Hollowmere::UI::Code::Widgets

namespace BWK::Hollowmere::UI::Code::Views {

void StoreLimitedOfferRevealView::Awake() {
    PartOf::Awake();
    Node("closeButton", hm::ui::NodeKind::Button).OnClick().Subscribe([this] {
        // The button can be pressed while no state is attached, and the click is then ignored.
        if (Current()) Current()->Close();
    });
    // Cached for Render, which dereferences it, so Awake has to run first.
    offer_ = &Node("offer", hm::ui::NodeKind::Host);
}

void StoreLimitedOfferRevealView::Render(Widgets::StoreLimitedOfferRevealState& state) {
    Show(*offer_, state.Offer());
    ApplyStyle("Default");
}

}  // namespace BWK::Hollowmere::UI::Code::Views
