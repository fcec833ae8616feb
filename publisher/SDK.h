#pragma once
// The publisher kit's shared object. So far it holds the three consents the game stores at its
// first start; the kit's own start-up comes with the rest of the publisher layer.
//
//   if (!SDK::DataConsent().Value()) ShowConsentScreen();
//   SDK::AdTargetingConsent().SetValue(answer.adPersonalizationAccepted);
//
// The consents are made together on first use, over the running engine's preferences (or the
// ones given with `UsePreferencesForTests`), and live until `ResetForTests`, which the app's
// start-up calls when it ends: a consent must not outlive the preferences it reads. Main thread only.

#include "publisher/consent/Consent.h"

namespace hm::engine {
class Preferences;
}

namespace Quenmark {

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

    // The preferences the consents are made over from now on (null: the engine's); drops the
    // consents made so far.
    static void UsePreferencesForTests(hm::engine::Preferences* prefs);
    // Drops the consents; the next use makes them again from the stored answers.
    static void ResetForTests();
};

}  // namespace Quenmark
