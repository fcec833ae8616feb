/*
 * Connects the template's nodes to the consent state in both directions. Awake finds the nodes and
 * subscribes to them, so each input becomes a call on the current state; Render then writes the
 * state's values back into the nodes. The age popup stays outside the state: ShowAgeInfo starts a
 * count that Update runs down, and OnActivate resets it.
 */
#include "ui/menu/consent/ConsentView.h"

#include <cmath>

#include "foundation/styles/ViewStyleSet.h"
#include "platform/core/Log.h"

namespace BWK::Hollowmere::UI::Code::Views::Consent {
namespace {

using hm::ui::NodeKind;

}  // namespace

// Constructor and destructor are defined here because the header only forward-declares
// ViewStyleSet, and the unique_ptr needs the full type to delete it.
ConsentView::ConsentView() = default;
ConsentView::~ConsentView() = default;

void ConsentView::Awake() {
    ageText_ = &Node("ageText", NodeKind::Text);
    ageSlider_ = &Node("ageSlider", NodeKind::Slider);
    ageInfoPopup_ = &Node("ageInfoPopup");
    policyToggle_ = &Node("policyToggle", NodeKind::Toggle);
    adsToggle_ = &Node("adsToggle", NodeKind::Toggle);
    continueButton_ = &Node("continueButton", NodeKind::Button);
    styles_ = std::make_unique<Velloran::StyleComponents::ViewStyleSet>(Root());
    styles_->Get(kStyleSlot);  // a template without it is refused here, not at the first render

    ageSlider_->OnValueChanged().Subscribe([this](float value) {
        // A NaN has to be dropped first: fmax would return MinAge for it and store an age the
        // player never picked.
        if (!Current() || std::isnan(value)) return;
        // Clamped before the cast: a float outside the int range has no int value.
        const float bounded = std::fmin(std::fmax(value, static_cast<float>(Current()->MinAge())),
                                        static_cast<float>(Current()->MaxAge()));
        // Rounds to the nearest year, so 17.6 becomes 18 where a bare cast would give 17.
        Current()->SetAge(static_cast<int>(std::lround(bounded)));
    });
    policyToggle_->OnToggled().Subscribe([this](bool on) {
        if (Current()) Current()->SetPolicyConsent(on);
    });
    adsToggle_->OnToggled().Subscribe([this](bool on) {
        if (Current()) Current()->SetAdsConsent(on);
    });
    // With no age yet the count starts from 0, so the first press gives 1.
    Node("agePlusButton", NodeKind::Button).OnClick().Subscribe([this] {
        if (Current()) Current()->SetAge(Current()->Age().value_or(0) + 1);
    });
    // With no age yet this asks for -1, which the state clamps to 0; the text then changes from
    // "--" to "0".
    Node("ageMinusButton", NodeKind::Button).OnClick().Subscribe([this] {
        if (Current()) Current()->SetAge(Current()->Age().value_or(0) - 1);
    });
    continueButton_->OnClick().Subscribe([this] {
        if (Current()) Current()->Continue();
    });
    Node("ageInfoButton", NodeKind::Button).OnClick().Subscribe([this] { ShowAgeInfo(); });
    // The optional buttons go through the same link handler as the consent text, so both routes
    // act alike.
    if (hm::ui::ViewNode* terms = FindNode("termsButton"))
        terms->OnClick().Subscribe([this] { OnLinkClick_VantorEvent(kTermsLink); });
    if (hm::ui::ViewNode* privacy = FindNode("privacyButton"))
        privacy->OnClick().Subscribe([this] { OnLinkClick_VantorEvent(kPolicyLink); });
}

void ConsentView::OnActivate() {
    // On and straight off again, so it starts hidden whatever the template says.
    ageInfoPopup_->SetActive(true);
    ageInfoPopup_->SetActive(false);
    ageInfoLeft_ = 0;
}

void ConsentView::Render(IConsentState& state) {
    const std::optional<int> age = state.Age();
    ageSlider_->SetWholeNumbers(true);
    ageSlider_->SetRange(static_cast<float>(state.MinAge()), static_cast<float>(state.MaxAge()));
    // The slider cannot show "no age", so it rests at 0 for both none and 0; only the text tells
    // them apart.
    ageSlider_->SetValue(static_cast<float>(age.value_or(0)));

    // With a maximum of 60, age 59 shows as "59" and 60 as "60+".
    if (!age) ageText_->SetText("--");
    else if (*age < state.MaxAge()) ageText_->SetText(std::to_string(*age));
    else ageText_->SetText(std::to_string(state.MaxAge()) + "+");

    policyToggle_->SetIsOn(state.PolicyConsent());
    adsToggle_->SetIsOn(state.AdsConsent());
    continueButton_->SetInteractable(state.CanContinue());
    styles_->Get(kStyleSlot).Apply("Default", false);
}

void ConsentView::Update(const hm::ui::UiFrame& frame) {
    // Zero means no popup is being timed, so most frames end here.
    if (ageInfoLeft_ <= 0) return;
    ageInfoLeft_ -= frame.unscaledDeltaTime;
    if (ageInfoLeft_ <= 0) {
        // A frame usually overshoots, for example 0.01 s left minus 0.02 s, so the count is set
        // back to exactly 0.
        ageInfoLeft_ = 0;
        ageInfoPopup_->SetActive(false);
    }
}

void ConsentView::ShowAgeInfo() {
    if (ageInfoPopup_->Active()) return;
    ageInfoPopup_->SetActive(true);
    ageInfoLeft_ = kAgeInfoSeconds;
}

void ConsentView::OnLinkClick_VantorEvent(const std::string& link) {
    if (link == kTermsLink) {
        if (Current()) Current()->OpenTermsOfUse();
    } else if (link == kPolicyLink) {
        if (Current()) Current()->OpenPolicy();
    } else {
        hm::core::Log::Error("Unknown link: " + link);
    }
}

}  // namespace BWK::Hollowmere::UI::Code::Views::Consent
