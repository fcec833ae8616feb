#include "publisher/SDK.h"

#include <memory>

#include "platform/engine/Engine.h"

namespace Quenmark {
namespace {

struct Consents {
    explicit Consents(hm::engine::Preferences& prefs)
        : data(prefs, SDK::kDataConsentKey, true),
          age13OrAbove(prefs, SDK::kAge13OrAboveConsentKey, true),
          adTargeting(prefs, SDK::kAdTargetingConsentKey, true, {&age13OrAbove}) {}

    Consent data;
    Consent age13OrAbove;
    Consent adTargeting;  // after its dependency, so it goes first
};

struct SdkState {
    hm::engine::Preferences* prefsOverride = nullptr;
    std::unique_ptr<Consents> consents;
};

SdkState& State() {
    static SdkState state;
    return state;
}

Consents& TheConsents() {
    SdkState& state = State();
    if (!state.consents) {
        hm::engine::Preferences& prefs =
            state.prefsOverride ? *state.prefsOverride : hm::engine::Engine::Instance().Prefs();
        state.consents = std::make_unique<Consents>(prefs);
    }
    return *state.consents;
}

}  // namespace

Consent& SDK::DataConsent() { return TheConsents().data; }
Consent& SDK::Age13OrAboveConsent() { return TheConsents().age13OrAbove; }
Consent& SDK::AdTargetingConsent() { return TheConsents().adTargeting; }

void SDK::UsePreferencesForTests(hm::engine::Preferences* prefs) {
    State().consents.reset();
    State().prefsOverride = prefs;
}

void SDK::ResetForTests() {
    State().consents.reset();
    State().prefsOverride = nullptr;
}

}  // namespace Quenmark
