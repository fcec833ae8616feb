#pragma once
// The consent screen's state: the answers so far as reactive values, and the actions its view
// calls. A write that equals the value held changes nothing, so the view renders only on real
// changes. Raises the widget's callbacks; stores nothing.
//
// `OpenTermsOfUse` / `OpenPolicy` open the pages of `PublisherLinks` through the running engine's
// application (which only logs them headless).

#include <optional>

#include "platform/reactive/Computed.h"
#include "platform/ui/views/ViewState.h"
#include "ui/menu/consent/ConsentWidget.h"
#include "ui/menu/consent/IConsentState.h"

namespace BWK::Hollowmere::UI::Code::Widgets::Consent {

class ConsentState final : public hm::ui::ViewState<ConsentWidget>, public IConsentState {
public:
    static constexpr int kMinAge = 0;
    static constexpr int kMaxAge = 60;

    explicit ConsentState(hm::ui::ViewReference view);

    std::optional<int> Age() const override { return age_.Value(); }
    int MinAge() const override { return kMinAge; }
    int MaxAge() const override { return kMaxAge; }
    bool PolicyConsent() const override { return policyConsent_.Value(); }
    bool AdsConsent() const override { return adsConsent_.Value(); }
    // An age above 0 (none counts as 0) and the policy accepted.
    bool CanContinue() const override { return canContinue_.Value(); }

    // Raises OnAgeSet first when no age was stored yet; stores `age` clamped into [MinAge, MaxAge].
    void SetAge(int age) override;
    void SetPolicyConsent(bool accepted) override;
    void SetAdsConsent(bool accepted) override;
    // Raises OnContinue with the answers; nothing while CanContinue is false.
    void Continue() override;
    void OpenTermsOfUse() override;
    void OpenPolicy() override;

private:
    std::optional<int> storedAge_;
    bool storedPolicyConsent_ = false;
    bool storedAdsConsent_ = false;
    hm::reactive::Computed<std::optional<int>> age_;
    hm::reactive::Computed<bool> policyConsent_;
    hm::reactive::Computed<bool> adsConsent_;
    hm::reactive::Computed<bool> canContinue_;
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets::Consent
