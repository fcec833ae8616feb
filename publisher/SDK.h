#pragma once
// The publisher kit's shared object: its consents, its property set, its preferences and the
// promise of its start.
//
//   if (!SDK::DataConsent().Value()) ShowConsentScreen();
//   SDK::AdTargetingConsent().SetValue(answer.adPersonalizationAccepted);
//   SDK::Properties().SetDeviceCountry("DE");
//   SDK::Started().OnTrue([] { ... });                 // once the kit has started
//
// Everything here is made on first use, over the running engine's preferences (or the ones given
// with `UsePreferencesForTests`), and lives until `ResetForTests`, which the app's start-up calls
// when it ends: nothing of the kit may outlive the preferences it reads. `ResetForTests` also
// resets the kit's other shared state (configuration, device facts, helpers). Main thread only.

#include "publisher/consent/Consent.h"
#include "publisher/core/promise/BinOnce.h"

namespace hm::engine {
class Preferences;
}

namespace Quenmark {

class Properties;

class SDK {
public:
    static constexpr const char* kDataConsentKey = "qm.data";
    static constexpr const char* kAge13OrAboveConsentKey = "qm.coppa";
    static constexpr const char* kAdTargetingConsentKey = "qm.ads";

    // Data collection and processing.
    static Consent& DataConsent();
    // The player is 13 or older.
    static Consent& Age13OrAboveConsent();
    // Personalised adverts; also needs the age consent.
    static Consent& AdTargetingConsent();

    // The named user and device properties; locale, country and vendor id report after the age consent.
    static Quenmark::Properties& Properties();
    // The preferences the kit keeps its values in: the running engine's, or the test's. Throws
    // core::InvalidOperationException when neither exists.
    static hm::engine::Preferences& Prefs();

    // Completed true (no value) once the kit has started; device facts and queued work wait on it.
    static IBinOnce<>& Started();
    // The last step of the kit's start: completes `Started` (later calls do nothing).
    static void CompleteStarted();

    // The preferences everything is made over from now on (null: the engine's); drops what was made.
    static void UsePreferencesForTests(hm::engine::Preferences* prefs);
    // Drops the consents, properties and started promise and resets the kit's shared state; the
    // next use makes them again from the stored values.
    static void ResetForTests();
};

}  // namespace Quenmark
