/*
 * Drives registration as a loop around RegisterDevice, which each attempt passes through so that
 * the consents are checked anew. Without them it subscribes to their changes and returns; with
 * them it posts the record, and the reply goes to OnRegistration or the failure to RetryOnError,
 * which waits and starts over. A reply completes the shared outcome, and the handlers attached in
 * Start then read the id and the test flag from the properties. Progress lives in one static
 * state: the outcome, the retry counters and the consent subscriptions.
 */
#include "publisher/core/registration/DeviceRegistration.h"

#include <memory>
#include <optional>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/prefs/Preferences.h"
#include "platform/reactive/Lifetime.h"
#include "platform/tasks/Task.h"
#include "publisher/SDK.h"
#include "publisher/core/config/Config.h"
#include "publisher/core/device/DeviceInfo.h"
#include "publisher/core/native/NativeUtils.h"
#include "publisher/core/properties/PreferencesFlush.h"
#include "publisher/core/properties/Properties.h"
#include "publisher/core/text/LogText.h"
#include "publisher/core/time/RealTimeDelay.h"
#include "publisher/core/web/RESTRequest.h"

namespace Quenmark {
namespace {

constexpr const char* kTag = "SDK";
constexpr const char* kBullet = "\xC2\xB7 ";  // U+00B7 and a blank

// Keeps the token with the consent that issued it, since both are needed to unsubscribe.
struct ConsentWait {
    Consent* consent = nullptr;
    hm::core::SignalToken token = 0;
};

struct RegistrationState {
    std::shared_ptr<BinOnce<>> deviceRegistered = std::make_shared<BinOnce<>>();
    int numAttempts = 0;
    int currentRetryInterval = DeviceRegistration::kFirstRetryInterval;  // milliseconds
    hm::reactive::LifetimeController retries;
    std::optional<ConsentWait> dataWait, ageWait;
};

RegistrationState& State() {
    static RegistrationState state;
    return state;
}

// The device may be described to the publisher: data consent given, age question answered.
bool Allowed() { return SDK::DataConsent().Value() && SDK::Age13OrAboveConsent().IsSet(); }

// Emptying both waits as well as unsubscribing lets WaitForConsents subscribe again later, for
// example when a consent is revoked between retries.
void StopWaiting() {
    RegistrationState& state = State();
    for (std::optional<ConsentWait>* wait : {&state.dataWait, &state.ageWait}) {
        if (*wait) (*wait)->consent->OnChanged().Unsubscribe((*wait)->token);
        wait->reset();
    }
}

void WaitForConsents() {
    RegistrationState& state = State();
    // Both waits are set and cleared together, so checking one is enough to keep repeated calls
    // from subscribing twice.
    if (state.dataWait) return;
    auto check = [](bool) {
        // Either consent may change first, so the flag passed in is ignored and both are looked at
        // again.
        if (!Allowed()) return;
        // Unsubscribing comes first: further consent changes must not start a second request
        // beside the one sent next.
        StopWaiting();
        DeviceRegistration::RegisterDevice();
    };
    Consent& data = SDK::DataConsent();
    Consent& age = SDK::Age13OrAboveConsent();
    state.dataWait = ConsentWait{&data, data.OnChanged().Subscribe(check)};
    state.ageWait = ConsentWait{&age, age.OnChanged().Subscribe(check)};
}

// An id the publisher may hand out: text of a sane length without control characters.
bool IsUsableId(const std::string& id) {
    if (id.size() > DeviceRegistration::kMaxQmdidLength) return false;
    // The cast matters where char is signed: bytes from 0x80 up would be negative, fall below 0x20
    // and get non-ASCII text refused. An empty id passes here; OnRegistration rules it out
    // beforehand.
    for (char c : id)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    return true;
}

hm::tasks::Task<> RetryLater(int intervalMs, hm::reactive::Lifetime lifetime) {
    co_await DelayRealMilliseconds(intervalMs, lifetime);
    RegistrationState& state = State();
    // Counts finished waits, not the first request. After the fourth wait of 1000 ms the count
    // returns to 0 and the interval becomes 2000; the fourth wait of 16000 makes it 32000, which
    // exceeds the limit, so from then on only the count grows.
    if (++state.numAttempts >= DeviceRegistration::kAttemptsPerInterval &&
        state.currentRetryInterval <= DeviceRegistration::kLongestDoubledInterval) {
        state.numAttempts = 0;
        state.currentRetryInterval *= 2;
    }
    DeviceRegistration::RegisterDevice();
}

}  // namespace

// The handlers are attached before the first request, so they are in place whenever the outcome
// arrives.
void DeviceRegistration::Start() {
    IBinOnce<>& registered = DeviceRegistered();
    registered.OnComplete([] { ShowSandboxPopup(); });
    registered.OnComplete([] { SaveQmDId(); });
    RegisterDevice();
}

IBinOnce<>& DeviceRegistration::DeviceRegistered() { return *State().deviceRegistered; }
int DeviceRegistration::NumAttempts() { return State().numAttempts; }
int DeviceRegistration::CurrentRetryInterval() { return State().currentRetryInterval; }

// Collects the record afresh for each attempt, so a retry sends current values. Without a running
// engine the device name and model keep their defaults; the install id stands in for the primary
// id when there is no GAID.
RegistrationData DeviceRegistration::BuildRecord() {
    RegistrationData record;
    record.qmdid = SDK::Properties().Qmdid();
    if (hm::engine::Engine* engine = hm::engine::Engine::Current()) {
        record.device_name = engine->GetApplication().DeviceName();
        record.device_model = engine->GetApplication().DeviceModel();
    }
    record.primary_id = DeviceInfo::Gaid().empty() ? DeviceInfo::InstallId() : DeviceInfo::Gaid();
    record.secondary_id = DeviceInfo::AndroidId();
    return record;
}

void DeviceRegistration::RegisterDevice() {
    if (!Allowed()) {
        WaitForConsents();
        return;
    }
    const RegistrationData record = BuildRecord();
    // The log gets the masked form, while the request body below carries the full ids.
    hm::core::Log::Info(kTag, "Registering device with properties:\n" + record.ToMaskedJson());
    const RequestPromise request =
        RESTRequest::Post(SDK::RegistrationEndpoint(), {}, TransmitRegData::Wrap(record).ToJson());
    request->OnTrue([](const std::string& reply) { OnRegistration(reply); });
    request->OnFalse([](const RequestError& error) { RetryOnError(error); });
}

void DeviceRegistration::OnRegistration(const std::string& response) {
    BinOnce<>& registered = *State().deviceRegistered;
    const std::string decoded = TransmitRegData::FromJson(response).DecodedDataAsJsonString();
    // Empty stands for each way decoding can fail: the reply is no JSON object, has no text under
    // "data", or that text is not Base64 of UTF-8.
    if (decoded.empty()) {
        hm::core::Log::Warning(kTag, "Error decoding device registration response: " + LogText::Bounded(response));
        registered.CompleteFalse({});
        return;
    }
    hm::core::Log::Info(kTag, "Registration JSON reponse:" + RegistrationResponse::MaskedForLog(decoded));
    const std::optional<RegistrationResponse> answer = RegistrationResponse::FromJson(decoded);
    // A missing or unusable id leaves the properties as they were, including the test flag, yet
    // the outcome still completes true below.
    if (!answer || answer->qmdid.empty()) {
        hm::core::Log::Warning(kTag, "Returned QMDID is empty");
    } else if (!IsUsableId(answer->qmdid)) {
        hm::core::Log::Warning(kTag, "Returned QMDID is not valid (" + std::to_string(answer->qmdid.size()) +
                                         " bytes); the device keeps its id");
    } else {
        Properties& props = SDK::Properties();
        props.SetQmdid(answer->qmdid);
        props.SetDeviceIsTest(answer->test_device);
        if (!answer->message.empty())
            hm::core::Log::Info(kTag, "Registration message: " + LogText::Bounded(answer->message));
        if (!answer->error.empty())
            hm::core::Log::Warning(kTag, "Registration error: " + LogText::Bounded(answer->error));
    }
    // Comes after the properties are set, because the completion handlers read the id and the test
    // flag from them.
    registered.CompleteTrue({});
}

// The interval is read now, before the wait; RetryLater may double it only afterwards, for the
// failure that follows. The task runs detached, bound to the lifetime in the shared state.
void DeviceRegistration::RetryOnError(const RequestError& error) {
    hm::core::Log::Warning(kTag, "Unable to register device: " + error.Message);
    RetryLater(State().currentRetryInterval, State().retries.Lifetime()).Forget();
}

// Saves whatever id the properties hold, so after a failed outcome an id known earlier is written
// again. An empty one is skipped and cannot overwrite the saved id.
void DeviceRegistration::SaveQmDId() {
    const std::string id = SDK::Properties().Qmdid();
    if (id.empty()) return;
    hm::engine::Preferences& prefs = SDK::Prefs();
    prefs.SetString(SDK::kQmDIdKey, id);
    FlushPreferences(prefs, kTag);
}

void DeviceRegistration::ShowSandboxPopup() {
    const bool sandbox = Config::SandboxMode();
    const bool testDevice = SDK::Properties().DeviceIsTest();
    // An ordinary device outside sandbox mode sees no alert. That leaves the test device as the
    // sole case for the else branch below, which is why its text is fixed.
    if (!sandbox && !testDevice) return;
    std::string title, message;
    if (sandbox) {
        title = "Sandbox mode enabled";
        message = std::string(kBullet) + (testDevice ? "Device is registered as test device.\n"
                                                     : "Device is NOT registered as test device.\n");
    } else {
        title = "Test device";
        message =
            std::string(kBullet) + "Device is registered as test device.\n" + kBullet + "Sandbox mode is disabled.\n";
    }
    if (SDK::IsDevelopmentBuild()) message += std::string(kBullet) + "This is a development build.";
    NativeUtils::ShowNativeAlert(DialogConfig(title, message, "Ok", ""));
}

// Unsubscribing needs the tokens in the old state, so it precedes the replacement. The new state
// has a new outcome object: handlers are gone, and a reference from DeviceRegistered must be
// fetched again.
void DeviceRegistration::ResetForTests() {
    StopWaiting();
    State().retries.Dispose();
    State() = RegistrationState{};
}

}  // namespace Quenmark
