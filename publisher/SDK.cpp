#include "publisher/SDK.h"

#include <memory>

#include "platform/engine/Engine.h"
#include "publisher/core/config/Config.h"
#include "publisher/core/device/DeviceInfo.h"
#include "publisher/core/device/PackageVersionsCollector.h"
#include "publisher/core/device/TechInfo.h"
#include "publisher/core/native/MainThreadDispatcher.h"
#include "publisher/core/native/NativeAlertMessages.h"
#include "publisher/core/native/VantorThread.h"
#include "publisher/core/properties/EncryptedPlayerPrefs.h"
#include "publisher/core/properties/Properties.h"

namespace Quenmark {
namespace {

struct Shared {
    explicit Shared(hm::engine::Preferences& prefs)
        : data(prefs, SDK::kDataConsentKey, true),
          age13OrAbove(prefs, SDK::kAge13OrAboveConsentKey, true),
          adTargeting(prefs, SDK::kAdTargetingConsentKey, true, {&age13OrAbove}),
          properties(prefs, &age13OrAbove) {}

    Consent data;
    Consent age13OrAbove;
    Consent adTargeting;  // after its dependency, so it goes first
    Quenmark::Properties properties;
    std::shared_ptr<BinOnce<>> started = std::make_shared<BinOnce<>>();
};

struct SdkState {
    hm::engine::Preferences* prefsOverride = nullptr;
    std::unique_ptr<Shared> shared;
};

SdkState& State() {
    static SdkState state;
    return state;
}

Shared& TheShared() {
    SdkState& state = State();
    if (!state.shared) state.shared = std::make_unique<Shared>(SDK::Prefs());
    return *state.shared;
}

void ResetKitState() {
    // Whatever subscribed to the consents or properties goes before them.
    DeviceInfo::ResetForTests();
    EncryptedPlayerPrefs::ResetForTests();
    Config::ResetForTests();
    PackageVersionsCollector::ResetForTests();
    TechInfo::ResetForTests();
    MainThreadDispatcher::ResetForTests();
    NativeAlertMessages::ResetForTests();
    VantorThread::ResetForTests();
    VantorMainThread::ResetForTests();
    State().shared.reset();
}

}  // namespace

Consent& SDK::DataConsent() { return TheShared().data; }
Consent& SDK::Age13OrAboveConsent() { return TheShared().age13OrAbove; }
Consent& SDK::AdTargetingConsent() { return TheShared().adTargeting; }
Quenmark::Properties& SDK::Properties() { return TheShared().properties; }
IBinOnce<>& SDK::Started() { return *TheShared().started; }
void SDK::CompleteStarted() { TheShared().started->CompleteTrue({}); }

hm::engine::Preferences& SDK::Prefs() {
    SdkState& state = State();
    return state.prefsOverride ? *state.prefsOverride : hm::engine::Engine::Instance().Prefs();
}

void SDK::UsePreferencesForTests(hm::engine::Preferences* prefs) {
    ResetKitState();
    State().prefsOverride = prefs;
}

void SDK::ResetForTests() {
    ResetKitState();
    State().prefsOverride = nullptr;
}

}  // namespace Quenmark
