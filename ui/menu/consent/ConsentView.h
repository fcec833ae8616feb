#pragma once
// The view of the consent screen (template "ConsentView"). Nodes it needs: "ageText",
// "ageSlider", "ageInfoPopup", "policyToggle", "adsToggle", the buttons "ageInfoButton",
// "agePlusButton", "ageMinusButton" and "continueButton", and the style slot "style" (its
// "Default" preset is applied after every render). The optional buttons "termsButton" and
// "privacyButton" stand for the links "tos" and "policy" of the consent text.
//
// The age information popup starts hidden; its button shows it for `kAgeInfoSeconds` of the UI's
// clock, and does nothing while it shows.

#include <memory>
#include <string>

#include "platform/ui/views/View.h"
#include "ui/menu/consent/IConsentState.h"

namespace Velloran::StyleComponents {
class ViewStyleSet;
}

namespace BWK::Hollowmere::UI::Code::Views::Consent {

using Widgets::Consent::IConsentState;

class ConsentView final : public hm::ui::ViewOf<IConsentState> {
public:
    static constexpr float kAgeInfoSeconds = 5.0f;
    static constexpr const char* kStyleSlot = "style";
    static constexpr const char* kTermsLink = "tos";
    static constexpr const char* kPolicyLink = "policy";

    ConsentView();
    ~ConsentView() override;

    // A link of the consent text: "tos" opens the terms, "policy" the privacy policy; any other
    // id is logged as an error ("Unknown link: <id>") and ignored.
    void OnLinkClick_VantorEvent(const std::string& link);

protected:
    void Awake() override;
    void OnActivate() override;
    void Render(IConsentState& state) override;
    void Update(const hm::ui::UiFrame& frame) override;

private:
    void ShowAgeInfo();

    hm::ui::ViewNode* ageText_ = nullptr;
    hm::ui::ViewNode* ageSlider_ = nullptr;
    hm::ui::ViewNode* ageInfoPopup_ = nullptr;
    hm::ui::ViewNode* policyToggle_ = nullptr;
    hm::ui::ViewNode* adsToggle_ = nullptr;
    hm::ui::ViewNode* continueButton_ = nullptr;
    std::unique_ptr<Velloran::StyleComponents::ViewStyleSet> styles_;
    float ageInfoLeft_ = 0;  // seconds the popup still shows; 0 when hidden
};

}  // namespace BWK::Hollowmere::UI::Code::Views::Consent
