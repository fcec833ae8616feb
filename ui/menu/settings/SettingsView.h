#pragma once
// The settings popup's view (template "SettingsView").
//
// Buttons: "musicButton", "soundButton", "vibrationButton", "personalizedAdsButton",
// "restorePurchasesButton", "contactSupportButton", "closeButton", "leaveButton",
// "termsOfServiceButton", "privacyPolicyButton", "doNotSellButton", "personalizedAdsInfoButton",
// "preferencesTabButton" and "privacyTabButton". Objects: the tab contents "preferencesTab" and
// "privacyTab"; for each switch an "on" and an "off" object ("musicOn" / "musicOff", "soundOn",
// "vibrationOn", "personalizedAdsOn" and their "Off"s), exactly one of which shows; the group
// "leaveLevelGroup", shown while a level runs. Style slot "style", "Default" applied first.
//
// The contact-support button shows only when the player was 13 or older (the publisher's age
// consent) when the view was made; a later change of that consent does not move it. The active
// tab's button is not interactable; the optional objects "preferencesTabSelected" and
// "privacyTabSelected" mark the active tab.

#include <memory>

#include "platform/ui/views/View.h"
#include "ui/menu/settings/ISettingsState.h"

namespace Velloran::StyleComponents {
class ViewStyleSet;
}

namespace BWK::Hollowmere::UI::Code::Views {

class SettingsView final : public hm::ui::ViewOf<Widgets::ISettingsState> {
public:
    static constexpr const char* kTemplateName = "SettingsView";

    SettingsView();
    ~SettingsView() override;

protected:
    void Awake() override;
    void Render(Widgets::ISettingsState& state) override;

private:
    struct Switch {
        hm::ui::ViewNode* on = nullptr;
        hm::ui::ViewNode* off = nullptr;
        void Show(bool value) const;
    };

    void Bind(const char* button, void (Widgets::ISettingsState::*action)());
    Switch SwitchNodes(const char* name);

    hm::ui::ViewNode* preferencesTab_ = nullptr;
    hm::ui::ViewNode* privacyTab_ = nullptr;
    hm::ui::ViewNode* preferencesTabButton_ = nullptr;
    hm::ui::ViewNode* privacyTabButton_ = nullptr;
    hm::ui::ViewNode* preferencesTabSelected_ = nullptr;  // optional
    hm::ui::ViewNode* privacyTabSelected_ = nullptr;      // optional
    hm::ui::ViewNode* leaveLevelGroup_ = nullptr;
    Switch music_, sound_, vibration_, personalizedAds_;
    std::unique_ptr<Velloran::StyleComponents::ViewStyleSet> styles_;
};

}  // namespace BWK::Hollowmere::UI::Code::Views
