#pragma once
// Logs the player in to the game back end and sets the display name there.
//
//   KestavoAuthentication::Configure({.gamesService = &games, .backend = &backend, .deviceInfo = &device,
//                                     .platform = application.Platform()});
//   auto token = KestavoAuthentication::OnLoginSuccess.Subscribe([](const hm::sdk::LoginResult& r) { ... });
//   KestavoAuthentication::PerformSocialLogin(true, request);
//
// The start-up login goes through the games service's one-time server auth code; a signed-out
// games service fails with "Not authenticated". Back-end errors reach `OnLoginFail` as messages
// (see `ErrorMessage`). Answers that arrive on another thread are posted to the main thread, so
// the events are always raised there. Device ids are logged only masked (`MaskedDeviceId`).
//
// Static state for the run; `ResetForTests()` clears it. The services given to Configure must
// outlive every call; calls before Configure throw InvalidOperationException.

#include <functional>
#include <string>

#include "platform/core/Signal.h"
#include "platform/sdk/DeviceInfo.h"
#include "platform/sdk/GameBackend.h"
#include "platform/sdk/GamesService.h"

namespace Brindlewick::Modules::Kestavo {

class KestavoAuthentication {
public:
    // A failed login's message.
    using FailedLoginHandler = std::function<void(const std::string& details)>;

    struct Services {
        hm::sdk::IGamesService* gamesService = nullptr;    // not owned
        hm::sdk::IGameBackend* backend = nullptr;          // not owned
        const hm::sdk::IDeviceInfo* deviceInfo = nullptr;  // not owned; the engine's device id
        std::string platform = "Linux";                    // the application's platform name
    };

    static void Configure(Services services);
    static void ResetForTests();

    // Device ids found by GetDeviceId.
    inline static std::string android_id;
    inline static std::string ios_id;
    inline static std::string custom_id;

    // Never destroyed, so modules may unsubscribe while the program exits.
    inline static hm::core::Signal<const hm::sdk::LoginResult&>& OnLoginSuccess =
        *new hm::core::Signal<const hm::sdk::LoginResult&>();
    inline static hm::core::Signal<const std::string&>& OnLoginFail = *new hm::core::Signal<const std::string&>();

    static void PerformSocialLogin(bool createAccount, const hm::sdk::PlayerInfoRequest& infoRequestParams);
    // A login by device id (not used at start-up). On AccountNotFound with `errCallback` given,
    // calls it and logs "Account not found." (Android) or "Account not found"; other errors go to
    // OnLoginError.
    static void LoginWithDeviceId(bool createAcount, const hm::sdk::PlayerInfoRequest& infoRequestParams,
                                  hm::sdk::BackendErrorCallback errCallback);
    // True with `android_id` set on Android; elsewhere sets `custom_id` to the device id, false.
    static bool GetDeviceId(bool silent);
    static bool CheckForSupportedMobilePlatform();

    static void OnLoginResult(const hm::sdk::LoginResult& result);
    static void OnLoginError(const hm::sdk::BackendError& error);
    // Sets the player's display name on the back end; each callback only when given. The display
    // name global variable is the caller's to update.
    static void UpdateDisplayName(const std::string& displayName, hm::sdk::BackendCallback<std::string> successCallback,
                                  hm::sdk::BackendErrorCallback errorCallback);
    // The configured back end (the leaderboard's statistics and boards go to the same one).
    static hm::sdk::IGameBackend& Backend();

    // The message a back-end error becomes.
    static std::string ErrorMessage(const hm::sdk::BackendError& error);
    // A device id fit for the log: its last four characters, the rest hidden ("****3301").
    static std::string MaskedDeviceId(const std::string& id);

private:
    static const Services& Require();
    // Runs `work` now on the main thread, or posts it there from another thread.
    static void OnMainThread(std::function<void()> work);
};

}  // namespace Brindlewick::Modules::Kestavo
