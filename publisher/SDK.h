#pragma once
// The publisher kit's shared object: its consents, its property set, its preferences, its start
// and the event bus.
//
//   if (!SDK::DataConsent().Value()) ShowConsentScreen();
//   SDK::AdTargetingConsent().SetValue(answer.adPersonalizationAccepted);
//   SDK::Properties().SetDeviceCountry("DE");
//   SDK::Started().OnTrue([] { ... });                 // once the kit has started
//   SDK::Track(std::make_shared<CustomEvent>("LevelUp"));
//
// `StartSDK` (a load-time hook) starts the kit once: it loads the publisher device id
// ("qm.did"), reads the device facts, tracks AppLaunch, registers the device (after the
// consents, DeviceRegistration.h), makes the session controller, completes `Started` and tracks
// "package_versions". Start-up messages are logged as "[SDK] ...".
//
// `Track` holds events until `Started`, then delivers them in order: a purchase success first
// updates the purchase totals; then, unless the configuration mutes the event for every tracker,
// every tracker gets it with the properties that changed since the previous delivery (which are
// then cleared), through `OnEventTracked`. A tracker that throws is logged and the others go on.
//
// Everything here is made on first use, over the running engine's preferences (or the ones given
// with `UsePreferencesForTests`), and lives until `ResetForTests`, which the app's start-up calls
// when it ends: nothing of the kit may outlive the preferences it reads. `ResetForTests` also
// resets the kit's other shared state (configuration, device facts, helpers). Main thread only.

#include <memory>
#include <string>

#include "platform/core/Signal.h"
#include "publisher/consent/Consent.h"
#include "publisher/core/promise/BinOnce.h"
#include "publisher/core/properties/PropertyValue.h"

namespace hm::engine {
class Preferences;
}

namespace Quenmark {

class Event;
class Properties;

class SDK {
public:
    static constexpr const char* kDataConsentKey = "qm.data";
    static constexpr const char* kAge13OrAboveConsentKey = "qm.coppa";
    static constexpr const char* kAdTargetingConsentKey = "qm.ads";
    static constexpr const char* kQmDIdKey = "qm.did";
    static constexpr const char* kRegistrationPath = "/v3";
    // The packages whose versions the "package_versions" event reports.
    static constexpr const char* kQuenmarkPackagePrefix = "com.quenmark";
    static constexpr const char* kEnginePurchasingPackageId = "com.hollowmere.engine.purchasing";

    using EventTracked = hm::core::Signal<const std::shared_ptr<Event>&, const PropertyMap&>;

    // The load-time hook: `Start`.
    static void StartSDK();
    // Starts the kit; nothing once `Started` is complete.
    static void Start();
    // Hands `trackedEvent` to the bus (see above); null and muted events are ignored.
    static void Track(std::shared_ptr<Event> trackedEvent);
    // The bus: every tracker subscribes. Lives for the program; trackers unsubscribe themselves.
    static EventTracked& OnEventTracked();
    // In sandbox mode (Config::SandboxMode) or on a registered test device.
    static bool IsTestMode();
    // A build with debug checks (no NDEBUG): the sandbox alert says so.
    static bool IsDevelopmentBuild();
    // <registration host>/v3.
    static std::string RegistrationEndpoint();
    // "1.2.0-preview.3" -> "1.2.0p.3", "-alpha" -> "a", "-beta" -> "b"; a version without "-" as it is.
    static std::string GetShortenVersion(const std::string& version);
    // Tracks the "package_versions" custom event.
    static void TrackPackageVersions();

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
