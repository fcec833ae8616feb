/*
 * Feeds the alert's view from its widget and reports what the player does with it. Style, message
 * and close control are computed from the widget, while opening, closing and both buttons send
 * analytics under one route name built from the style.
 */
#include "ui/app/alerts/AlertState.h"

#include <functional>

#include "platform/reactive/UntrackedScope.h"
#include "ui/app/analytics/UiAnalyticsEvents.h"

namespace BWK::Hollowmere::UI::Code::Widgets::Alerts {
namespace {

using Analytics::AnalyticsNavigationEventAction;

constexpr const char* kDebugPrefix = "BWK.Hollowmere.UI.Code.Widgets.Alerts.AlertState::";

// Runs `action` and then sends the click. Only copies are used after the action: it usually pops
// the alert and may take this state with it.
void ClickThen(const std::function<void()>& action, std::string placement, const char* button) {
    const std::function<void()> run = action;
    if (run) run();
    Analytics::SendClick(std::move(placement), button);
}

}  // namespace

// The close control follows from whether CloseClicked is set, so there is no separate flag to keep
// in step.
AlertState::AlertState(hm::ui::ViewReference view)
    : ViewState(std::move(view)),
      style_(Lifetime(), [this] { return Widget().Style; }, std::string(kDebugPrefix) + "Style"),
      message_(Lifetime(), [this] { return Widget().Message.value_or(std::string()); }, std::string(kDebugPrefix) + "Message"),
      canClose_(Lifetime(), [this] { return static_cast<bool>(Widget().CloseClicked); }, std::string(kDebugPrefix) + "CanClose") {}

std::string AlertState::AnalyticsRoute() const {
    // Reading the style here must not make a surrounding reactive computation depend on it.
    hm::reactive::UntrackedScope untracked;
    return "alert_" + Style();
}

void AlertState::InitState() { Analytics::SendNavigation(AnalyticsRoute(), AnalyticsNavigationEventAction::Open); }

void AlertState::Dispose() { Analytics::SendNavigation(AnalyticsRoute(), AnalyticsNavigationEventAction::Close); }

// The route is built as an argument, before the action runs, because Style cannot be read once the
// state is gone.
void AlertState::OnOkClick() { ClickThen(Widget().OkClicked, AnalyticsRoute(), "ok"); }

void AlertState::OnCloseClick() { ClickThen(Widget().CloseClicked, AnalyticsRoute(), "close"); }

}  // namespace BWK::Hollowmere::UI::Code::Widgets::Alerts
