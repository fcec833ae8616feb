/*
 * Runs back-end logins and turns their outcomes into two static signals. A login method checks the
 * configured services, sends a request, and routes the answer through OnMainThread to
 * OnLoginResult or OnLoginError, which raise OnLoginSuccess or OnLoginFail. The services and the
 * main thread's identity sit in one shared State, so Configure has to run first, on the thread
 * that is to receive the events. Handlers should be subscribed before a login starts, because an
 * answer can be raised before the login call returns.
 */
#include "services/kestavo/KestavoAuthentication.h"

#include <optional>
#include <thread>

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/tasks/Scheduler.h"

namespace Brindlewick::Modules::Kestavo {
namespace {

using hm::sdk::BackendError;
using hm::sdk::BackendErrorCode;

// The optional tells "never configured" apart from a set of services with null members. A default
// thread id matches no running thread, so until Configure runs OnMainThread posts its work instead
// of running it inline.
struct State {
    std::optional<KestavoAuthentication::Services> services;
    std::thread::id mainThread;
};

// A function-local static is built on first use, so callers don't depend on the order in which
// static objects are initialized across source files.
State& TheState() {
    static State state;
    return state;
}

bool Names(const BackendError& error, const char* field) { return error.errorDetails.count(field) != 0; }

}  // namespace

void KestavoAuthentication::Configure(Services services) {
    TheState().services = std::move(services);
    // The calling thread becomes the main thread for every later comparison, so a call from a
    // worker would make the inline path run there.
    TheState().mainThread = std::this_thread::get_id();
}

void KestavoAuthentication::ResetForTests() {
    TheState() = State{};
    android_id.clear();
    ios_id.clear();
    custom_id.clear();
    OnLoginSuccess.Clear();
    OnLoginFail.Clear();
}

hm::sdk::IGameBackend& KestavoAuthentication::Backend() { return *Require().backend; }

// Only the back end is mandatory here. The games service and device info may be null, and the
// methods that use them check for that themselves.
const KestavoAuthentication::Services& KestavoAuthentication::Require() {
    const auto& services = TheState().services;
    if (!services || services->backend == nullptr)
        throw hm::core::InvalidOperationException(
            "KestavoAuthentication has no game back end: call KestavoAuthentication::Configure at start-up");
    return *services;
}

void KestavoAuthentication::OnMainThread(std::function<void()> work) {
    // Work already on the main thread runs before this returns, so a caller can see its events
    // raised in the middle of its own call. Work from another thread runs later, which is why
    // callers capture values and not references.
    if (std::this_thread::get_id() == TheState().mainThread)
        work();
    else
        hm::tasks::Scheduler::MainThread().Post(std::move(work));
}

void KestavoAuthentication::PerformSocialLogin(bool createAccount,
                                               const hm::sdk::PlayerInfoRequest& infoRequestParams) {
    const Services& services = Require();
    if (services.gamesService == nullptr || !services.gamesService->IsAuthenticated()) {
        // This failure is raised directly on the calling thread, before the method returns.
        OnLoginFail.Invoke("Not authenticated");
        return;
    }
    // The pointer is copied out because the callback may run after this method has returned, and a
    // reference to the stored services would then see whatever a later Configure put there.
    hm::sdk::IGameBackend* backend = services.backend;
    // Capturing by value also copies the request parameters, although they arrive as a reference,
    // so they last until the auth code comes.
    services.gamesService->RequestServerSideAccess(false, [=](const std::string& authCode) {
        OnMainThread([=] {
            // Login is started from the main thread whichever thread delivered the code. Its
            // answers are copied into a second closure before the hop, since the references handed
            // to the callbacks need not outlive them.
            backend->Login(
                hm::sdk::LoginKind::GamesServiceAuthCode, authCode, createAccount, infoRequestParams,
                [](const hm::sdk::LoginResult& result) { OnMainThread([result] { OnLoginResult(result); }); },
                [](const BackendError& error) { OnMainThread([error] { OnLoginError(error); }); });
        });
    });
}

void KestavoAuthentication::LoginWithDeviceId(bool createAcount, const hm::sdk::PlayerInfoRequest& infoRequestParams,
                                              hm::sdk::BackendErrorCallback errCallback) {
    const Services& services = Require();
    hm::sdk::LoginKind kind;
    std::string id;
    const char* notFound = "Account not found";
    // GetDeviceId fills the id fields as a side effect, so it has to run before they are read
    // below. Its result picks the custom id; otherwise the first non-empty platform id decides the
    // login kind.
    if (!GetDeviceId(false)) {
        hm::core::Log::Info("Using custom device ID: " + MaskedDeviceId(custom_id));
        kind = hm::sdk::LoginKind::CustomId;
        id = custom_id;
    } else if (!android_id.empty()) {
        hm::core::Log::Info("Using Android Device ID: " + MaskedDeviceId(android_id));
        kind = hm::sdk::LoginKind::AndroidDeviceId;
        id = android_id;
        notFound = "Account not found.";
    } else if (!ios_id.empty()) {
        hm::core::Log::Info("Using IOS Device ID: " + MaskedDeviceId(ios_id));
        kind = hm::sdk::LoginKind::IosDeviceId;
        id = ios_id;
    } else {
        return;
    }
    services.backend->Login(
        kind, id, createAcount, infoRequestParams,
        [](const hm::sdk::LoginResult& result) { OnMainThread([result] { OnLoginResult(result); }); },
        [errCallback, notFound](const BackendError& error) {
            OnMainThread([errCallback, notFound, error] {
                // Without a callback, AccountNotFound takes the ordinary path and reaches
                // OnLoginFail as a message. With one, the callback replaces that event.
                if (errCallback && error.error == BackendErrorCode::AccountNotFound) {
                    errCallback(error);
                    hm::core::Log::Error(notFound);
                } else {
                    OnLoginError(error);
                }
            });
        });
}

// Reads the state without Require, so before Configure it answers false and doesn't throw. The
// names are compared exactly, including case.
bool KestavoAuthentication::CheckForSupportedMobilePlatform() {
    const auto& services = TheState().services;
    return services && (services->platform == "Android" || services->platform == "iOS");
}

bool KestavoAuthentication::GetDeviceId(bool) {
    const Services& services = Require();
    // With no device info the id becomes an empty string, which is stored like any other.
    const std::string deviceId = services.deviceInfo ? services.deviceInfo->DeviceId() : std::string();
    if (!CheckForSupportedMobilePlatform()) {
        custom_id = deviceId;
        return false;
    }
    // This build reads no platform setting: the device's own id stands in for Android's.
    android_id = deviceId;
    return true;
}

void KestavoAuthentication::OnLoginResult(const hm::sdk::LoginResult& result) { OnLoginSuccess.Invoke(result); }

void KestavoAuthentication::OnLoginError(const BackendError& error) { OnLoginFail.Invoke(ErrorMessage(error)); }

std::string KestavoAuthentication::ErrorMessage(const BackendError& error) {
    switch (error.error) {
        case BackendErrorCode::InvalidParams:
            // Password is tested first, so an error naming both fields reads "Invalid Password".
            // One naming neither leaves the switch and gets the general message.
            if (Names(error, "Password")) return "Invalid Password";
            if (Names(error, "Username")) return "Invalid Username";
            break;
        case BackendErrorCode::AccountNotFound:
            return "Account Not Found, you must have a linked Kestavo account. Start by registering a new account or "
                   "using your device id";
        case BackendErrorCode::AccountBanned:
            return "Account Banned";
        case BackendErrorCode::InvalidUsernameOrPassword:
            return "Invalid Username or Password";
        case BackendErrorCode::InvalidUsername:
            return "Invalid Username";
        default:
            break;
    }
    // The general form keeps the HTTP code and the back end's text: code 400 with "Bad request"
    // gives "Error 400: Bad request".
    return "Error " + std::to_string(error.httpCode) + ": " + error.errorMessage;
}

std::string KestavoAuthentication::MaskedDeviceId(const std::string& id) {
    constexpr size_t kShown = 4;
    // A short id would be given away by its last characters: it is hidden whole.
    if (id.size() <= 2 * kShown) return "****";
    return "****" + id.substr(id.size() - kShown);
}

void KestavoAuthentication::UpdateDisplayName(const std::string& displayName,
                                              hm::sdk::BackendCallback<std::string> successCallback,
                                              hm::sdk::BackendErrorCallback errorCallback) {
    Require().backend->UpdateDisplayName(
        displayName,
        [successCallback](const std::string& stored) {
            // An empty std::function would throw when called, so a missing callback is tested
            // before anything is posted. The stored name is copied for the hop to the main thread.
            if (successCallback) OnMainThread([successCallback, stored] { successCallback(stored); });
        },
        [errorCallback](const BackendError& error) {
            if (errorCallback) OnMainThread([errorCallback, error] { errorCallback(error); });
        });
}

}  // namespace Brindlewick::Modules::Kestavo
