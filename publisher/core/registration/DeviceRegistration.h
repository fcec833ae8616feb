#pragma once
// Registering the device with the publisher's registration service (POST <registration host>/v3),
// which answers the publisher device id and whether the device is a registered test device.
// `SDK::Start` runs it; the steps are public for tests.
//
// Registration waits until the player has given the data consent and answered the age question:
// before that nothing about the device is sent (a revoked consent holds the next attempt). A
// failed request is logged ("Unable to register device: ...") and tried again after 1 s four
// times, then after 2, 4, 8 and 16 s four times each, then every 32 s for the rest of the run
// (real time, RealTimeDelay.h). A reply that does not decode
// ("Error decoding device registration response: ...") completes `DeviceRegistered` false, with
// no retry; a decoded one completes it true, taking its id ("Returned QMDID is empty" when there
// is none). On either outcome the sandbox alert may show and a known id is saved as "qm.did".
// Identifiers are masked in every log line. Main thread only.

#include "publisher/core/promise/BinOnce.h"
#include "publisher/core/registration/RegistrationRecords.h"
#include "publisher/core/web/RequestError.h"

namespace Quenmark {

class DeviceRegistration {
public:
    static constexpr int kFirstRetryInterval = 1000;       // milliseconds
    static constexpr int kLongestDoubledInterval = 16000;  // the last interval that still doubles
    static constexpr int kAttemptsPerInterval = 4;
    static constexpr size_t kMaxQmdidLength = 256;

    // Subscribes the sandbox alert and the saving of the id to the outcome, then registers once
    // the consents allow it.
    static void Start();
    // Complete true once a reply was decoded, false when one could not be.
    static IBinOnce<>& DeviceRegistered();
    static int NumAttempts();
    static int CurrentRetryInterval();

    // The steps.
    static RegistrationData BuildRecord();
    static void RegisterDevice();
    static void OnRegistration(const std::string& response);
    static void RetryOnError(const RequestError& error);
    static void SaveQmDId();
    static void ShowSandboxPopup();

    // Stops waiting and retrying; forgets the outcome.
    static void ResetForTests();
};

}  // namespace Quenmark
