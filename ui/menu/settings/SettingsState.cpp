/*
 * Carries out the settings popup's actions. The switches flip shared global flags, while the
 * advert choice is written to the publisher's consent and mirrored into an atom the view can read.
 * Actions that need the player's agreement are coroutines that wait on an alert and go on only if
 * it was accepted and the popup still exists. Operations owned elsewhere go through the hooks in
 * Setup, with a fallback when a hook is empty.
 */
#include "ui/menu/settings/SettingsState.h"

#include <optional>
#include <utility>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/ui/navigation/Navigator.h"
#include "publisher/SDK.h"
#include "ui/app/analytics/UiAnalyticsEvents.h"
#include "ui/app/appflow/AppFlow.h"
#include "ui/app/navigation/NavigatorExtensions.h"

namespace BWK::Hollowmere::UI::Code::Widgets {
namespace {

using Analytics::AnalyticsNavigationEventAction;

constexpr const char* kTag = "SettingsState";
constexpr const char* kDebugPrefix = "BWK.Hollowmere.UI.Code.Widgets.SettingsState::";

void Click(const std::string& button) { Analytics::SendClick(SettingsState::kRoute, button); }

}  // namespace

// The initial value of personalizedAds_ is read through adTargeting_, so that reference must stay
// declared before the atom in the class.
SettingsState::SettingsState(hm::ui::ViewReference view, Setup setup)
    : ViewState(std::move(view)),
      setup_(std::move(setup)),
      adTargeting_(Quenmark::SDK::AdTargetingConsent()),
      activeTab_(std::string(kDebugPrefix) + "ActiveTab", kPreferencesTab),
      personalizedAds_(std::string(kDebugPrefix) + "PersonalizedAds", adTargeting_.Value()) {
    // The consent is no reactive value: its changes (the age consent's too) are mirrored.
    const hm::reactive::Atom<bool> mirror = personalizedAds_;
    // The handler captures a copy of the atom and not this, so it never reaches into the state
    // object itself. The token is kept for unsubscribing.
    adTargetingChanged_ = adTargeting_.OnChanged().Subscribe([mirror](bool now) { mirror.SetValue(now); });
}

SettingsState::~SettingsState() {
    // Covers a state destroyed without Dispose; after Dispose the token is 0 and nothing is left
    // to remove.
    if (adTargetingChanged_ != 0) adTargeting_.OnChanged().Unsubscribe(adTargetingChanged_);
}

void SettingsState::InitState() { Analytics::SendNavigation(kRoute, AnalyticsNavigationEventAction::Open); }

void SettingsState::Dispose() {
    // The exchange zeroes the token as it unsubscribes, which keeps the destructor from
    // unsubscribing a second time.
    if (adTargetingChanged_ != 0) adTargeting_.OnChanged().Unsubscribe(std::exchange(adTargetingChanged_, 0));
    Analytics::SendNavigation(kRoute, AnalyticsNavigationEventAction::Close);
}

void SettingsState::SetPersonalizedAds(bool value) {
    // An unchanged value is not written again, but the atom below is refreshed either way.
    if (adTargeting_.Value() != value) adTargeting_.SetValue(value);
    // Read back: without the age consent the stored yes still reads no.
    personalizedAds_.SetValue(adTargeting_.Value());
}

void SettingsState::Toggle(Skerrow::Globals::GlobalVariableBool* flag) {
    // A switch missing from Setup is skipped here, though the callers still send their click
    // event.
    if (flag) flag->SetValue(!flag->Value());
}

void SettingsState::ToggleMusic() {
    Toggle(setup_.musicEnabled);
    Click("toggle_music");
}

void SettingsState::ToggleVibration() {
    Toggle(setup_.vibrationEnabled);
    Click("toggle_vibration");
}

void SettingsState::ToggleSound() {
    Toggle(setup_.soundEnabled);
    Click("toggle_sound");
}

hm::tasks::Task<bool> SettingsState::PushAlert(const char* style) {
    // Context is consulted only while mounted; otherwise a null navigator is passed on.
    hm::ui::NavigatorState* navigator = IsMounted() ? Context().FindAncestorState<hm::ui::NavigatorState>() : nullptr;
    return NavigatorExtensions::PushOkAlert(navigator, style, /*closeable=*/true, std::nullopt, /*overlay=*/true);
}

// The popup may be gone when the alert ends: then the answer counts as no, and the caller must
// not touch the state.
hm::tasks::Task<bool> SettingsState::Confirm(const char* style) {
    // Taken before the wait, because this may be destroyed by the time the alert ends. The local
    // copy lives in the coroutine frame and can still be asked afterwards.
    const hm::reactive::Lifetime life = Lifetime();
    hm::tasks::Task<bool> answer = PushAlert(style);
    const bool accepted = co_await answer;
    co_return accepted && !life.IsDisposed();
}

hm::tasks::Task<> SettingsState::ToggleAdPersonalized() {
    // Withdrawing consent needs no confirmation, so this branch ends without an alert; only giving
    // it goes through Confirm.
    if (PersonalizedAds()) {
        SetPersonalizedAds(false);
        Click("ad_personalized_disable");
        co_return;
    }
    Click("ad_personalized_enable");
    hm::tasks::Task<bool> accepted = Confirm(kAcceptAlert);
    // A false answer can also mean that the popup is gone, so this return must come before any use
    // of a member.
    if (!co_await accepted) co_return;
    SetPersonalizedAds(true);
    Click("ad_personalized_confirm");
}

void SettingsState::SetTab(std::string tab) {
    Click("open_tab_" + tab);
    // The click is sent first because the move leaves tab unspecified.
    activeTab_.SetValue(std::move(tab));
}

void SettingsState::RestorePurchases() {
    Click("restore_purchases");
    // The hook wins over the root flow, and the flow is searched for only while mounted. Unmounted
    // with no hook ends in the logged error.
    if (setup_.restorePurchases) {
        setup_.restorePurchases();
    } else if (AppFlowState* flow = IsMounted() ? AppFlowState::Of(Context()) : nullptr) {
        flow->ShowPurchasesRestore();
    } else {
        hm::core::Log::Error(kTag, "No root flow above the settings to restore purchases");
    }
}

void SettingsState::ContactSupport() {
    if (setup_.showSupportCenter)
        setup_.showSupportCenter();
    else
        hm::core::Log::Warning(kTag, "The support desk is not available in this build");
}

void SettingsState::OpenUrl(const std::string& url) const {
    if (setup_.openUrl)
        setup_.openUrl(url);
    else
        hm::engine::Engine::Instance().GetApplication().OpenURL(url);
}

void SettingsState::ShowTermsOfService() {
    Click("show_terms_of_service");
    OpenUrl(setup_.termsOfServiceUrl);
}

void SettingsState::ShowPrivacyPolicy() {
    Click("show_privacy_policy");
    OpenUrl(setup_.privacyPolicyUrl);
}

hm::tasks::Task<> SettingsState::ShowDoNotSellMyInfo() {
    Click("do_not_sell_my_data");
    hm::tasks::Task<bool> confirmed = Confirm(kDoNotSellAlert);
    // As in ToggleAdPersonalized, nothing of the state may be touched after a refusal: consent
    // stays as it was and no page opens.
    if (!co_await confirmed) co_return;
    SetPersonalizedAds(false);
    Click("do_not_sell_my_data_confirm");
    OpenUrl(setup_.privacyRightsUrl);
}

void SettingsState::ShowPersonalizedAdsInfo() {
    Click("show_personalized_ad_info");
    // The alert is purely informative, so its answer is dropped and no coroutine waits for it.
    PushAlert(kInfoAlert).Forget();
}

void SettingsState::Close() {
    const std::function<void()> onClose = Widget().OnClose;  // a copy: closing may let go of the widget
    if (onClose) onClose();
}

// Same order as RestorePurchases: hook, then root flow, then an error. No click event is sent from
// here.
void SettingsState::ConfirmAbandonLevel() {
    if (setup_.confirmAbandonLevel) {
        setup_.confirmAbandonLevel();
    } else if (AppFlowState* flow = IsMounted() ? AppFlowState::Of(Context()) : nullptr) {
        flow->ConfirmAbandonLevel();
    } else {
        hm::core::Log::Error(kTag, "No root flow above the settings to leave the level");
    }
}

}  // namespace BWK::Hollowmere::UI::Code::Widgets
