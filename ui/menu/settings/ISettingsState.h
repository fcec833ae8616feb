/*
 * Separates the settings view from the state behind it: the view reads the getters while rendering
 * and calls the actions from its button handlers.
 */
#pragma once
// What the settings view reads and calls (SettingsState.h).

#include <string>

#include "platform/tasks/Task.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

class ISettingsState {
public:
    // These strings are both the stored tab value and what the view compares against, so a tab set
    // to anything else matches neither content.
    static constexpr const char* kPreferencesTab = "Preferences";
    static constexpr const char* kPrivacyTab = "Privacy";

    virtual ~ISettingsState() = default;

    virtual std::string ActiveTab() const = 0;
    virtual bool MusicEnabled() const = 0;
    virtual bool SoundEnabled() const = 0;
    virtual bool VibrationEnabled() const = 0;
    virtual bool PersonalizedAds() const = 0;
    virtual void SetPersonalizedAds(bool value) = 0;
    virtual bool IsLeaveButtonVisible() const = 0;

    virtual void ToggleMusic() = 0;
    virtual void ToggleVibration() = 0;
    virtual void ToggleSound() = 0;
    // Returns a task because switching on waits for the player's answer to an alert; switching off
    // finishes without waiting.
    virtual hm::tasks::Task<> ToggleAdPersonalized() = 0;
    virtual void SetTab(std::string tab) = 0;
    virtual void RestorePurchases() = 0;
    virtual void ContactSupport() = 0;
    virtual void ShowTermsOfService() = 0;
    virtual void ShowPrivacyPolicy() = 0;
    virtual hm::tasks::Task<> ShowDoNotSellMyInfo() = 0;
    virtual void ShowPersonalizedAdsInfo() = 0;
    virtual void Close() = 0;
    virtual void ConfirmAbandonLevel() = 0;
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
