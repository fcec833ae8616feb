/*
 * Keeps the player's three answers in plain fields, each read and written through a Computed, and
 * derives from them whether the screen may continue. Setters called by the view store an answer
 * and raise the widget's callback; Continue gathers the answers into one ConsentResult. The
 * getters use Value so a render follows changes, while the actions use UntrackedValue because they
 * only need the answer of the moment.
 */
#include "ui/menu/consent/ConsentState.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "platform/engine/Engine.h"
#include "ui/menu/consent/PublisherLinks.h"

namespace BWK::Hollowmere::UI::Code::Widgets::Consent {
namespace {

constexpr const char* kDebugPrefix = "BWK.Hollowmere.UI.Code.Widgets.Consent.ConsentState::";

// A copy runs, so an owner that drops the widget from inside its callback cannot pull the
// callback from under itself.
template <class... Args>
void Raise(std::function<void(Args...)> callback, Args... args) {
    if (callback) callback(args...);
}

void OpenInBrowser(const std::string& url) { hm::engine::Engine::Instance().GetApplication().OpenURL(url); }

}  // namespace

// canContinue_ reads through Age() and PolicyConsent(), so it depends on both: with the policy
// accepted, age 0 still gives false and age 1 gives true.
ConsentState::ConsentState(hm::ui::ViewReference view)
    : ViewState(std::move(view)),
      age_(Lifetime(), [this] { return storedAge_; }, [this](const std::optional<int>& age) { storedAge_ = age; },
           std::string(kDebugPrefix) + "Age"),
      policyConsent_(Lifetime(), [this] { return storedPolicyConsent_; },
                     [this](const bool& accepted) { storedPolicyConsent_ = accepted; },
                     std::string(kDebugPrefix) + "PolicyConsent"),
      adsConsent_(Lifetime(), [this] { return storedAdsConsent_; },
                  [this](const bool& accepted) { storedAdsConsent_ = accepted; },
                  std::string(kDebugPrefix) + "AdsConsent"),
      canContinue_(Lifetime(), [this] { return Age().value_or(0) > 0 && PolicyConsent(); },
                   std::string(kDebugPrefix) + "CanContinue") {}

// OnAgeSet runs before the value is stored, so its handler still finds no age. An age of 61 is
// stored as 60 and -1 as 0.
void ConsentState::SetAge(int age) {
    if (!age_.UntrackedValue().has_value()) Raise(Widget().OnAgeSet);
    age_.SetValue(std::clamp(age, MinAge(), MaxAge()));
}

// The new answer is stored before the callback runs, so a handler that reads the state sees it.
void ConsentState::SetPolicyConsent(bool accepted) {
    if (accepted == policyConsent_.UntrackedValue()) return;
    policyConsent_.SetValue(accepted);
    Raise(Widget().OnPolicyConsentChanged, accepted);
}

void ConsentState::SetAdsConsent(bool accepted) {
    if (accepted == adsConsent_.UntrackedValue()) return;
    adsConsent_.SetValue(accepted);
    Raise(Widget().OnAdConsentChanged, accepted);
}

void ConsentState::Continue() {
    if (!canContinue_.UntrackedValue()) return;
    const ConsentResult result{.policyAccepted = policyConsent_.UntrackedValue(),
                               .adPersonalizationAccepted = adsConsent_.UntrackedValue(),
                               .age = age_.UntrackedValue().value_or(ConsentResult::kNoAge)};
    // The argument type is spelled out because the callback would deduce a const reference and the
    // result a plain value, which conflict.
    Raise<const ConsentResult&>(Widget().OnContinue, result);
}

void ConsentState::OpenTermsOfUse() {
    Raise(Widget().OnTermsOfUseOpened);
    OpenInBrowser(PublisherLinks::Load()->TermsOfService());
}

void ConsentState::OpenPolicy() {
    Raise(Widget().OnPrivacyPolicyOpened);
    OpenInBrowser(PublisherLinks::Load()->PrivacyPolicy());
}

}  // namespace BWK::Hollowmere::UI::Code::Widgets::Consent
