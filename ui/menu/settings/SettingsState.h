#pragma once
// The settings popup's state (SettingsWidget.h).
//
// Properties: `ActiveTab` ("Preferences" whenever the popup opens, or "Privacy"); the three
// switches, each the value of its global bool; `PersonalizedAds`, the publisher's advert-targeting
// consent (which also needs the age consent, so it reads false for a player under 13 whatever is
// stored; writing it stores the answer when it differs); `IsLeaveButtonVisible`, whether a level
// runs.
//
// Actions send the click event (placement "settings") named in each one's comment below; the
// popup sends "navigation" settings/open when made and settings/close when disposed. The alerts
// are pushed on the navigator the popup sits on (the root flow's), closeable, over a transparent
// overlay, with no message; a closed alert changes nothing. The state calls no save.
//
// The root flow's operations (restoring purchases, abandoning the level) and the support desk are
// reached through `Setup`; a hook left empty goes to the root flow above the popup (an error is
// logged when there is none) or, for the support desk, logs that the desk is not available.

#include <functional>
#include <string>

#include "foundation/globals/GlobalVariables.h"
#include "platform/core/Signal.h"
#include "platform/reactive/Atom.h"
#include "platform/ui/views/ViewState.h"
#include "ui/menu/settings/ISettingsState.h"
#include "ui/menu/settings/SettingsWidget.h"

namespace Quenmark {
class Consent;
}

namespace BWK::Hollowmere::UI::Code::Widgets {

class SettingsState final : public hm::ui::ViewState<SettingsWidget>, public ISettingsState {
public:
    static constexpr const char* kRoute = "settings";
    static constexpr const char* kAcceptAlert = "PersonalizedAdsAccept";
    static constexpr const char* kDoNotSellAlert = "CCPA_DoNotSellMyData";
    static constexpr const char* kInfoAlert = "PersonalizedAds_Info";

    struct Setup {
        Skerrow::Globals::GlobalVariableBool* isLevelRunning = nullptr;  // null: no level runs
        Skerrow::Globals::GlobalVariableBool* musicEnabled = nullptr;    // a missing switch reads on
        Skerrow::Globals::GlobalVariableBool* soundEnabled = nullptr;    // and ignores toggles
        Skerrow::Globals::GlobalVariableBool* vibrationEnabled = nullptr;
        std::string termsOfServiceUrl{};  // the publisher's pages
        std::string privacyPolicyUrl{};
        std::string privacyRightsUrl{};  // the developer's do-not-sell page
        std::function<void(const std::string&)> openUrl{};  // empty: the running engine's browser
        std::function<void()> restorePurchases{};            // empty: the root flow's
        std::function<void()> confirmAbandonLevel{};         // empty: the root flow's
        std::function<void()> showSupportCenter{};           // empty: the desk is not available
    };

    SettingsState(hm::ui::ViewReference view, Setup setup);
    ~SettingsState() override;

    void InitState() override;
    void Dispose() override;

    std::string ActiveTab() const override { return activeTab_.Value(); }
    bool MusicEnabled() const override { return Read(setup_.musicEnabled); }
    bool SoundEnabled() const override { return Read(setup_.soundEnabled); }
    bool VibrationEnabled() const override { return Read(setup_.vibrationEnabled); }
    bool PersonalizedAds() const override { return personalizedAds_.Value(); }
    void SetPersonalizedAds(bool value) override;
    bool IsLeaveButtonVisible() const override { return setup_.isLevelRunning && setup_.isLevelRunning->Value(); }

    void ToggleMusic() override;              // "toggle_music"
    void ToggleVibration() override;          // "toggle_vibration"
    void ToggleSound() override;              // "toggle_sound"
    // On: off at once ("ad_personalized_disable"). Off: "ad_personalized_enable", the alert
    // "PersonalizedAdsAccept", and after OK on ("ad_personalized_confirm").
    hm::tasks::Task<> ToggleAdPersonalized() override;
    void SetTab(std::string tab) override;    // "open_tab_" + tab
    void RestorePurchases() override;         // "restore_purchases", then the root flow's restore
    void ContactSupport() override;           // no click
    void ShowTermsOfService() override;       // "show_terms_of_service"
    void ShowPrivacyPolicy() override;        // "show_privacy_policy"
    // "do_not_sell_my_data", the alert "CCPA_DoNotSellMyData"; after OK personalised adverts off
    // (even when they were), "do_not_sell_my_data_confirm" and the privacy-rights page.
    hm::tasks::Task<> ShowDoNotSellMyInfo() override;
    void ShowPersonalizedAdsInfo() override;  // "show_personalized_ad_info", the info alert
    void Close() override;                    // raises OnClose
    void ConfirmAbandonLevel() override;      // the root flow's confirmation

private:
    static bool Read(Skerrow::Globals::GlobalVariableBool* flag) { return flag == nullptr || flag->Value(); }
    static void Toggle(Skerrow::Globals::GlobalVariableBool* flag);
    hm::tasks::Task<bool> PushAlert(const char* style);
    hm::tasks::Task<bool> Confirm(const char* style);
    void OpenUrl(const std::string& url) const;

    Setup setup_;
    Quenmark::Consent& adTargeting_;
    hm::core::SignalToken adTargetingChanged_ = 0;
    hm::reactive::Atom<std::string> activeTab_;
    hm::reactive::Atom<bool> personalizedAds_;
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
