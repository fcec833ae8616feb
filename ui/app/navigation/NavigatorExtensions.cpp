/*
 * Pushes the app's popups and flows onto a navigator and returns tasks that finish when the pushed
 * route is popped. Each route's page gets callbacks made by PopOwn for that same route, and a bool
 * given to them becomes the caller's answer. The named alerts all go through PushOkAlert, and the
 * gems alert adds a step that opens the store after a positive answer. The navigator is checked
 * for null before it is used.
 */
#include "ui/app/navigation/NavigatorExtensions.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/ui/navigation/Transitions.h"
#include "ui/app/alerts/AlertWidget.h"
#include "ui/app/drops/DropUnlockingFlow.h"
#include "ui/app/flow/IStoreNavigation.h"
#include "ui/app/gems/NotEnoughGemsWidget.h"
#include "ui/app/navigation/OwnRoute.h"
#include "ui/app/navigation/Routes.h"
#include "ui/app/overlay/OverlayWidget.h"
#include "ui/app/processing/ProcessingWidget.h"
#include "ui/features/constructions/MaxBuildingWidget.h"

namespace BWK::Hollowmere::UI::Code {
namespace {

using hm::ui::ModalType;
using hm::ui::NavigatorState;
using hm::ui::RoutePtr;

constexpr const char* kTag = "NavigatorExtensions";
// Used in both directions by the alert and popup routes, but only for the fade-in of the
// processing route: that one takes 0.1 s to appear and 0.15 s to go.
constexpr float kPopupFade = 0.1f;         // seconds
constexpr float kProcessingFadeOut = 0.15f;  // seconds
constexpr float kFlowFade = 0.2f;          // seconds
constexpr const char* kGemsStoreSection = "Gems";

// Turns the pointer into a reference or throws. The push methods that call it are not coroutines,
// so the exception reaches their caller directly and not through the returned task.
NavigatorState& Require(NavigatorState* navigator) {
    if (!navigator) throw hm::core::ArgumentNullException("navigator");
    return *navigator;
}

// Waits for the pop and drops its std::any result, for callers that need to know when a route ends
// but not how.
hm::tasks::Task<> Ignore(hm::tasks::Task<std::any> popped) { co_await popped; }

// Continues after the alert's answer. The navigator may be gone by then, so its lifetime is passed
// separately and tested before the pointer is used.
hm::tasks::Task<> ThenShowGems(hm::tasks::Task<bool> answered, hm::reactive::Lifetime navigatorAlive,
                               NavigatorState* navigator) {
    const bool ok = co_await answered;
    // A false answer, as from the close button, ends here without opening the store.
    if (!ok || navigatorAlive.IsDisposed()) co_return;
    // Looked up after the answer and not at the push, so the search runs on the navigator's
    // context as it is now. Finding no ancestor is logged and the task ends normally.
    auto* root = navigator->Context().FindAncestorState<Widgets::IStoreNavigation>();
    if (!root) {
        hm::core::Log::Error(kTag, "No root flow above the alert's navigator to show the store");
        co_return;
    }
    hm::tasks::Task<> shown = root->ShowStoreAndScrollTo(kGemsStoreSection);
    co_await shown;
}

}  // namespace

// For example, "Not_Enough_Gems" gives "alert_not_enough_gems". The lambda takes unsigned char
// because std::tolower is undefined for negative char values.
std::string NavigatorExtensions::AlertRouteName(const std::string& style) {
    std::string name = "alert_" + style;
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

hm::tasks::Task<> NavigatorExtensions::PushDropUnlockingFlow(NavigatorState* navigator) {
    NavigatorState& target = Require(navigator);
    RoutePtr route = OwnFadeRoute({"drop_unlocking_flow", ModalType::Fullscreen}, kFlowFade, kFlowFade, [](const auto& own) {
        auto flow = std::make_shared<Widgets::DropUnlockingFlow>();
        flow->OnComplete = PopOwn(own);
        return flow;
    });
    return Ignore(target.Push(std::move(route)));
}

hm::tasks::Task<std::any> NavigatorExtensions::PushProcessingRoute(NavigatorState& navigator,
                                                                   std::function<hm::tasks::Task<>()> work) {
    // The route's page builder owns the work and copies it into the page, so the caller's function
    // object need not outlive this call.
    RoutePtr route = OwnFadeRoute({"processing", ModalType::Popup}, kPopupFade, kProcessingFadeOut,
                                  [work = std::move(work)](const auto& own) {
                                      auto page = std::make_shared<Widgets::ProcessingWidget>(work, kProcessingTimeout);
                                      page->OnComplete = PopOwn(own);
                                      return page;
                                  });
    return navigator.Push(std::move(route));
}

hm::tasks::Task<> NavigatorExtensions::PushProcessing(NavigatorState* navigator,
                                                      std::function<hm::tasks::Task<>()> taskFactory) {
    return PushProcessing<void>(navigator, std::move(taskFactory));
}

// Completes with true from OK and with false from the close button, which gets a callback only
// when closeable is set. The style picks both the alert's look-up name and the route's name.
hm::tasks::Task<bool> NavigatorExtensions::PushOkAlert(NavigatorState* navigator, std::string style, bool closeable,
                                                       std::optional<std::string> message, bool overlay) {
    NavigatorState& target = Require(navigator);
    const std::string name = AlertRouteName(style);
    RoutePtr route = WithOwnRoute([&](const OwnRoutePtr& own) {
        // The route stores this builder and calls it after PushOkAlert has returned, so it copies
        // the style, flag and message instead of referring to the parameters.
        auto page = [own, style, closeable, message](hm::ui::BuildContext&) {
            auto alert = std::make_shared<Widgets::Alerts::AlertWidget>(style);
            alert->Message = message;
            alert->OkClicked = PopOwn(own, true);
            if (closeable) alert->CloseClicked = PopOwn(own, false);
            return alert;
        };
        // The alert fades with its route; an overlay alert sits in a transparent overlay as well.
        auto transition = [overlay](hm::ui::BuildContext&, const hm::ui::RouteAnimations& animations,
                                    hm::ui::WidgetPtr alert) -> hm::ui::WidgetPtr {
            // The fade wraps the alert first, and the optional overlay goes around the fade. Both
            // follow the route's own animation, so they appear and leave together.
            auto faded = std::make_shared<hm::ui::FadeTransition>(animations.animation, std::move(alert));
            if (!overlay) return faded;
            auto frame = std::make_shared<Widgets::OverlayWidget>(animations.animation);
            frame->Child = std::move(faded);
            frame->Transparent = true;
            return frame;
        };
        // A named setup filled field by field: g++ 12 at -O3 takes the settings' name of a braced
        // temporary here for uninitialized (-Wmaybe-uninitialized, a false alarm that -Werror stops on).
        hm::ui::Route::Setup setup;
        setup.settings.name = name;
        setup.settings.modalType = ModalType::Popup;
        setup.page = std::move(page);
        setup.transition = std::move(transition);
        setup.transitionDuration = kPopupFade;
        setup.reverseTransitionDuration = kPopupFade;
        return std::make_shared<hm::ui::Route>(std::move(setup));
    });
    return target.Push<bool>(std::move(route));
}

hm::tasks::Task<bool> NavigatorExtensions::PushReturnLater(NavigatorState* navigator) {
    return PushOkAlert(navigator, "Return_Later", false, std::nullopt, false);
}

hm::tasks::Task<bool> NavigatorExtensions::PushAdNotAvailable(NavigatorState* navigator) {
    return PushOkAlert(navigator, "Ad_Not_Available", false, std::nullopt, false);
}

// The alert is closeable, so the player can decline: OK leads on to the gems section of the store,
// and closing ends the task there.
hm::tasks::Task<> NavigatorExtensions::PushNoEnoughGems(NavigatorState* navigator) {
    hm::tasks::Task<bool> answered = PushOkAlert(navigator, "Not_Enough_Gems", true, std::nullopt, false);
    // Reading the lifetime here needs no null check of its own, because PushOkAlert has already
    // thrown for a null navigator.
    return ThenShowGems(std::move(answered), navigator->Lifetime(), navigator);
}

hm::tasks::Task<> NavigatorExtensions::PushNotEnoughGemsWithOffers(NavigatorState* navigator,
                                                                   Skerrow::Numeric::BigDouble requiredGemAmount) {
    NavigatorState& target = Require(navigator);
    // Rounded once before the route is made, so the page builder captures a plain integer.
    const std::int32_t required = requiredGemAmount.RoundToIntUnsafe();
    RoutePtr route = OwnFadeRoute({"not_enough_gems", ModalType::Popup}, kPopupFade, kPopupFade, [required](const auto& own) {
        auto popup = std::make_shared<Widgets::NotEnoughGemsWidget>(required);
        popup->OnClose = PopOwn(own);
        return popup;
    });
    return Ignore(target.Push(std::move(route)));
}

// The answer tells the two ways out apart: false when the popup is closed, true when its OnFinish
// fires.
hm::tasks::Task<bool> NavigatorExtensions::PushMaxBuilders(NavigatorState* navigator) {
    NavigatorState& target = Require(navigator);
    RoutePtr route = OwnFadeRoute({"max_building", ModalType::Popup}, kPopupFade, kPopupFade, [](const auto& own) {
        auto popup = std::make_shared<Widgets::MaxBuildingWidget>();
        popup->OnClose = PopOwn(own, false);
        popup->OnFinish = PopOwn(own, true);
        return popup;
    });
    return target.Push<bool>(std::move(route));
}

}  // namespace BWK::Hollowmere::UI::Code
