#pragma once
// What the consent screen's view reads and calls. Reads are reactive: a render that read them
// renders again when they change.

#include <optional>

namespace BWK::Hollowmere::UI::Code::Widgets::Consent {

class IConsentState {
public:
    virtual ~IConsentState() = default;

    virtual std::optional<int> Age() const = 0;  // empty until the player picks one
    virtual int MinAge() const = 0;
    virtual int MaxAge() const = 0;
    virtual bool PolicyConsent() const = 0;
    virtual bool AdsConsent() const = 0;
    virtual bool CanContinue() const = 0;
    virtual void SetAge(int age) = 0;
    virtual void SetPolicyConsent(bool accepted) = 0;
    virtual void SetAdsConsent(bool accepted) = 0;
    virtual void Continue() = 0;
    virtual void OpenTermsOfUse() = 0;
    virtual void OpenPolicy() = 0;
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets::Consent
