/*
 * Runs the two flows for giving up a level: one asks for confirmation, the other winds the level
 * down and loads the city. Each Run is a single coroutine whose awaits fix the order of its steps,
 * so a step that throws skips the rest. The first flow only reports a yes through its callback and
 * does not start the second itself.
 */
#include "ui/app/levelend/LeaveLevelFlows.h"

#include <optional>

#include "ui/app/navigation/NavigatorExtensions.h"
#include "ui/app/navigation/UITransitions.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

// ---- ConfirmAbandonLevelFlowState ----

hm::ui::Color ConfirmAbandonLevelFlowState::BackgroundColor() const { return UITransitions::DefaultBgColor; }

ConfirmAbandonLevelFlowState& ConfirmAbandonLevelFlowState::WithSuccessCallback(std::function<void()> callback) {
    successCallback_ = std::move(callback);
    return *this;
}

hm::tasks::Task<> ConfirmAbandonLevelFlowState::Run() {
    hm::tasks::Task<bool> answer = NavigatorExtensions::PushOkAlert(FlowNavigator(), kAlertStyle, /*closeable=*/true, std::nullopt,
                                                                    /*overlay=*/false);
    // A refusal is a normal end of Run, so the flow base still calls OnComplete.
    if (!co_await answer) co_return;
    // The state's callback wins over the widget's. The local copy stays valid even if the call
    // tears this flow down.
    const std::function<void()> success = successCallback_ ? successCallback_ : Widget().SuccessCallback;
    if (success) success();
}

// ---- BackToCityFlowState ----

BackToCityFlowState::BackToCityFlowState(Setup setup) : setup_(std::move(setup)) {}

hm::ui::Color BackToCityFlowState::BackgroundColor() const { return UITransitions::SolidBgColor; }

hm::tasks::Task<> BackToCityFlowState::Run() {
    LevelEndServices& services = setup_.services;
    if (setup_.backToCityEvent) setup_.backToCityEvent->NextFrame({});
    const LevelEndServices::Progress ignore = [](float) {};
    hm::tasks::Task<> empty = services.loadEmpty(ignore);
    co_await empty;
    // Read only after the blank scene has loaded, so a flag changed during that load still counts.
    if (setup_.interstitial && setup_.interstitial->Value()) {
        hm::tasks::Task<LevelEndServices::AdResultPtr> advert = services.showInterstitial(kInterstitialPlacement);
        co_await advert;
    }
    services.save();
    progress_ = std::make_shared<hm::reactive::Atom<float>>("BWK.Hollowmere.UI.Code.Widgets.BackToCityFlowState::progress", 0.0f);
    hm::tasks::Task<> city = LoadCityBehindLoadingPage(services, *FlowNavigator(), progress_, Lifetime());
    co_await city;
}

}  // namespace BWK::Hollowmere::UI::Code::Widgets
