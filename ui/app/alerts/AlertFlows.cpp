/*
 * Each flow pushes one OK alert without a close control on its own navigator and awaits it, so its
 * Run lasts until the alert is answered. They differ in what follows: the first runs a callback on
 * a true answer, the second simply ends.
 */
#include "ui/app/alerts/AlertFlows.h"

#include <optional>
#include <string>

#include "ui/app/navigation/NavigatorExtensions.h"
#include "ui/app/navigation/UITransitions.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

// ---- ForceUpdateFlowState ----

hm::ui::Color ForceUpdateFlowState::BackgroundColor() const { return UITransitions::DefaultBgColor; }

ForceUpdateFlowState& ForceUpdateFlowState::WithSuccessCallback(std::function<void()> callback) {
    successCallback_ = std::move(callback);
    return *this;
}

hm::tasks::Task<> ForceUpdateFlowState::Run() {
    hm::tasks::Task<bool> answer = NavigatorExtensions::PushOkAlert(FlowNavigator(), kAlertStyle, /*closeable=*/false, std::nullopt,
                                                                    /*overlay=*/false);
    if (!co_await answer) co_return;
    // Chosen only after the answer, so a callback set while the alert is open still counts; the
    // local copy stays valid while it runs.
    const std::function<void()> success = successCallback_ ? successCallback_ : Widget().SuccessCallback;
    if (success) success();
}

// ---- LoginAlertFlowState ----

hm::ui::Color LoginAlertFlowState::BackgroundColor() const { return UITransitions::DefaultBgColor; }

hm::tasks::Task<> LoginAlertFlowState::Run() {
    hm::tasks::Task<bool> answer = NavigatorExtensions::PushOkAlert(FlowNavigator(), kAlertStyle, /*closeable=*/false,
                                                                    std::string(kMessage), /*overlay=*/false);
    co_await answer;
}

}  // namespace BWK::Hollowmere::UI::Code::Widgets
