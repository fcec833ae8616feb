/*
 * Binds the settings popup's nodes to ISettingsState. Awake subscribes the buttons and caches the
 * nodes, and Render then pushes the state's values into them, so Awake must run first. Taps change
 * nothing on screen directly: they call the state, and the display follows from what Render reads
 * back.
 */
#include "ui/menu/settings/SettingsView.h"

#include <string>

#include "foundation/styles/ViewStyleSet.h"
#include "publisher/SDK.h"
#include "ui/app/widgets/ViewStyles.h"

namespace BWK::Hollowmere::UI::Code::Views {
namespace {

using hm::ui::NodeKind;
using Widgets::ISettingsState;

constexpr const char* kDefaultStyle = "Default";

}  // namespace

SettingsView::SettingsView() = default;
SettingsView::~SettingsView() = default;

// Sets both objects on every call, so exactly one is active whatever they showed before: true
// gives on active and off hidden.
void SettingsView::Switch::Show(bool value) const {
    on->SetActive(value);
    off->SetActive(!value);
}

// Takes only actions that return void and have no arguments; those returning a task or needing a
// tab name are subscribed separately in Awake. The state is looked up at each tap, and a tap with
// no current state does nothing.
void SettingsView::Bind(const char* button, void (ISettingsState::*action)()) {
    Node(button, NodeKind::Button).OnClick().Subscribe([this, action] {
        if (ISettingsState* state = Current()) (state->*action)();
    });
}

SettingsView::Switch SettingsView::SwitchNodes(const char* name) {
    // Builds both node names from one stem: "music" gives "musicOn" and "musicOff".
    return Switch{.on = &Node(std::string(name) + "On"), .off = &Node(std::string(name) + "Off")};
}

void SettingsView::Awake() {
    Bind("musicButton", &ISettingsState::ToggleMusic);
    Bind("soundButton", &ISettingsState::ToggleSound);
    Bind("vibrationButton", &ISettingsState::ToggleVibration);
    Bind("restorePurchasesButton", &ISettingsState::RestorePurchases);
    Bind("contactSupportButton", &ISettingsState::ContactSupport);
    Bind("closeButton", &ISettingsState::Close);
    Bind("leaveButton", &ISettingsState::ConfirmAbandonLevel);
    Bind("termsOfServiceButton", &ISettingsState::ShowTermsOfService);
    Bind("privacyPolicyButton", &ISettingsState::ShowPrivacyPolicy);
    Bind("personalizedAdsInfoButton", &ISettingsState::ShowPersonalizedAdsInfo);
    Node("personalizedAdsButton", NodeKind::Button).OnClick().Subscribe([this] {
        // The handler cannot wait for the task, so it is let go and runs on by itself while the
        // alert is open.
        if (ISettingsState* state = Current()) state->ToggleAdPersonalized().Forget();
    });
    Node("doNotSellButton", NodeKind::Button).OnClick().Subscribe([this] {
        if (ISettingsState* state = Current()) state->ShowDoNotSellMyInfo().Forget();
    });
    preferencesTabButton_ = &Node("preferencesTabButton", NodeKind::Button);
    privacyTabButton_ = &Node("privacyTabButton", NodeKind::Button);
    preferencesTabButton_->OnClick().Subscribe([this] {
        if (ISettingsState* state = Current()) state->SetTab(ISettingsState::kPreferencesTab);
    });
    privacyTabButton_->OnClick().Subscribe([this] {
        if (ISettingsState* state = Current()) state->SetTab(ISettingsState::kPrivacyTab);
    });
    Node("contactSupportButton").SetActive(Quenmark::SDK::Age13OrAboveConsent().Value());

    // Looked up with FindNode because these two may be absent from the template; Render tests them
    // for null before use.
    preferencesTabSelected_ = FindNode("preferencesTabSelected");
    privacyTabSelected_ = FindNode("privacyTabSelected");
    preferencesTab_ = &Node("preferencesTab");
    privacyTab_ = &Node("privacyTab");
    leaveLevelGroup_ = &Node("leaveLevelGroup");
    music_ = SwitchNodes("music");
    sound_ = SwitchNodes("sound");
    vibration_ = SwitchNodes("vibration");
    personalizedAds_ = SwitchNodes("personalizedAds");
    styles_ = StylesWithSlot(Root());
}

void SettingsView::Render(ISettingsState& state) {
    styles_->Get(kStyleSlot).Apply(kDefaultStyle, false);
    const std::string tab = state.ActiveTab();
    // Two separate comparisons, not one and its opposite: a tab name matching neither constant
    // hides both contents and leaves both buttons interactable.
    const bool preferences = tab == ISettingsState::kPreferencesTab;
    const bool privacy = tab == ISettingsState::kPrivacyTab;
    preferencesTab_->SetActive(preferences);
    privacyTab_->SetActive(privacy);
    // The active tab's button is disabled, so tapping it cannot send another tab click for the tab
    // already open.
    preferencesTabButton_->SetInteractable(!preferences);
    privacyTabButton_->SetInteractable(!privacy);
    if (preferencesTabSelected_) preferencesTabSelected_->SetActive(preferences);
    if (privacyTabSelected_) privacyTabSelected_->SetActive(privacy);
    music_.Show(state.MusicEnabled());
    sound_.Show(state.SoundEnabled());
    vibration_.Show(state.VibrationEnabled());
    personalizedAds_.Show(state.PersonalizedAds());
    leaveLevelGroup_->SetActive(state.IsLeaveButtonVisible());
}

}  // namespace BWK::Hollowmere::UI::Code::Views
