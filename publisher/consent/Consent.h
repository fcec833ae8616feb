#pragma once
// One of the player's persisted yes/no answers (data collection, advert targeting, age 13 or
// above), with change notifications. The three the game uses are `SDK::DataConsent()` and its
// siblings (publisher/SDK.h); make others only in tests.
//
//   Consent& ads = SDK::AdTargetingConsent();
//   if (ads.Value()) ...;                       // given, and every dependency given
//   ads.SetValue(true);                         // stores 1 under the key; notifies on a real change
//   ads.OnGiven([] { StartTracking(); });       // at once when given, else once when it turns true
//   auto token = ads.OnChanged().Subscribe([](bool now) { ... });
//
// The answer is kept in the preferences as an integer under the key (1 yes, 0 no), saved to disk
// at once. A disabled consent counts as
// given and ignores writes. Handlers that throw are logged ("[Consent] ...") and the others still
// run: the publisher layer never throws at its callers. The dependencies and the preferences must
// outlive the consent. Main thread only.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Signal.h"

namespace hm::engine {
class Preferences;
}

namespace Quenmark {

class Consent {
public:
    using Action = std::function<void()>;

    // Reads the stored answer under `key`, then follows each dependency's changes.
    Consent(hm::engine::Preferences& prefs, std::string key, bool enabled, std::vector<Consent*> dependencies = {});
    ~Consent();
    Consent(const Consent&) = delete;
    Consent& operator=(const Consent&) = delete;

    const std::string& Key() const { return consentKey_; }

    // True when disabled; otherwise the stored answer is yes and every dependency's value is true.
    bool Value() const;
    // Ignored when disabled or equal to the stored answer; otherwise stores it and runs the change check.
    void SetValue(bool value);
    // Disabled, or answered.
    bool IsSet() const;
    bool Enabled() const { return enabled_; }
    // Records the new effective value as the last reported one; notifies nobody.
    void SetEnabled(bool enabled);
    bool DefaultEnabled() const { return defaultEnabled_; }

    // Runs `action` at once when the consent is set and true; otherwise once, the next time the
    // effective value turns true.
    void OnGiven(Action action);
    hm::core::Signal<>& OnRevoked() { return onRevoked_; }
    hm::core::Signal<bool>& OnChanged() { return onChanged_; }

    explicit operator bool() const { return Value(); }
    // The conversion of a possibly missing consent: false for none.
    static bool ToBool(const Consent* consent) { return consent != nullptr && consent->Value(); }

private:
    // Reports the effective value when it differs from the last one reported.
    void CheckChanged();
    std::optional<bool> EffectiveValueIfAnswered() const;

    struct Dependency {
        Consent* consent;
        hm::core::SignalToken token;
    };

    hm::engine::Preferences& prefs_;
    std::string consentKey_;
    bool enabled_;
    bool defaultEnabled_;
    std::optional<bool> hasConsent_;
    std::optional<bool> oldValue_;
    std::vector<Dependency> dependencies_;
    std::vector<Action> given_;
    hm::core::Signal<> onRevoked_;
    hm::core::Signal<bool> onChanged_;
};

}  // namespace Quenmark
