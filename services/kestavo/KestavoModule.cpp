/*
 * Runs one login as an awaitable start-up step and copies the player's data into two global
 * variables. Initialize creates a completion source, PerformLogin subscribes to the authentication
 * signals and starts the login, and whichever comes first of success, failure or time-out
 * completes the source. All three complete it as a plain result, so the waiting step simply
 * continues.
 */
#include "services/kestavo/KestavoModule.h"

#include "foundation/globals/ScriptableGlobalVariable.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/reactive/Lifetime.h"
#include "platform/tasks/Scheduler.h"
#include "services/kestavo/KestavoAuthentication.h"

namespace Brindlewick::Modules::Kestavo {
namespace {

// Ends the wait when no login answer came in time.
hm::tasks::Task<> TimeOut(hm::tasks::CompletionSource<> login, hm::reactive::Lifetime lifetime) {
    // Disposing the timer in Initialize cancels this delay, so the lines below don't run once an
    // answer has ended the wait.
    co_await hm::tasks::DelayRealtime(KestavoModule::kLoginTimeoutSeconds, lifetime);
    // TrySetResult succeeds only for the first to complete the source, so the error is logged only
    // when the time-out really ended the wait.
    if (login.TrySetResult())
        hm::core::Log::Error("KestavoModule",
                             "No login answer within " +
                                 std::to_string(static_cast<int>(KestavoModule::kLoginTimeoutSeconds)) +
                                 " s; going on without the back end");
}

}  // namespace

KestavoModule::KestavoModule(Setup setup) : setup_(setup) {
    if (setup_.displayName == nullptr) throw hm::core::ArgumentNullException("displayName");
    if (setup_.kestavoPlayerId == nullptr) throw hm::core::ArgumentNullException("kestavoPlayerId");
}

// The signal handlers capture this, and the signals outlive the module, so a subscription left
// behind would call into a destroyed object.
KestavoModule::~KestavoModule() { Unsubscribe(); }

void KestavoModule::ReadSettings(hm::engine::AssetReader& reader) {
    setup_.displayName = &Skerrow::Globals::ScriptableGlobalVariableString::Read(reader, "displayName");
    setup_.kestavoPlayerId = &Skerrow::Globals::ScriptableGlobalVariableString::Read(reader, "kestavoPlayerId");
}

hm::tasks::Task<> KestavoModule::Initialize(Velloran::Install::InitializationContext&) {
    initializationTask_ = hm::tasks::CompletionSource<>();
    // The local copy shares its completion with the member, and it keeps this run tied to its own
    // source if the member is later replaced.
    const hm::tasks::CompletionSource<> login = initializationTask_;
    PerformLogin();
    // A login can finish inside PerformLogin, for example when the games service is signed out. No
    // timer is started then.
    if (login.IsCompleted()) co_return;
    hm::reactive::LifetimeController timer;
    hm::tasks::Task<> timeOut = TimeOut(login, timer.Lifetime());
    co_await login.Task();
    timer.Dispose();  // the time-out ends as cancelled
}

void KestavoModule::PerformLogin() {
    const hm::sdk::PlayerInfoRequest request{
        .getPlayerProfile = true, .getPlayerStatistics = true, .getUserAccountInfo = true};
    // Dropping earlier subscriptions first keeps a repeated login from handling one answer twice.
    Unsubscribe();
    successToken_ =
        KestavoAuthentication::OnLoginSuccess.Subscribe([this](const hm::sdk::LoginResult& r) { OnLoginSuccess(r); });
    failToken_ = KestavoAuthentication::OnLoginFail.Subscribe([this](const std::string& d) { OnLoginFail(d); });
    // This comes after both subscriptions, because the result may be raised during the call and
    // would otherwise be missed.
    KestavoAuthentication::PerformSocialLogin(true, request);
}

void KestavoModule::OnLoginSuccess(const hm::sdk::LoginResult& result) {
    KestavoAuthentication::OnLoginSuccess.Unsubscribe(successToken_);
    successToken_ = 0;
    // A missing profile or an empty name leaves the display name as it was, while the player id
    // below is set on every success.
    if (result.playerProfile && !result.playerProfile->displayName.empty())
        setup_.displayName->SetValue(result.playerProfile->displayName);
    setup_.kestavoPlayerId->SetValue(result.playerId);
    // The variables are set before the wait ends, so code resuming after Initialize finds them
    // filled. After a time-out this call changes nothing.
    initializationTask_.TrySetResult();
}

void KestavoModule::OnLoginFail(const std::string& details) {
    KestavoAuthentication::OnLoginFail.Unsubscribe(failToken_);
    failToken_ = 0;
    hm::core::Log::Error(details);
    initializationTask_.TrySetResult();
}

void KestavoModule::Unsubscribe() {
    // Token 0 means not subscribed. Resetting both tokens below makes a second call do nothing.
    if (successToken_ != 0) KestavoAuthentication::OnLoginSuccess.Unsubscribe(successToken_);
    if (failToken_ != 0) KestavoAuthentication::OnLoginFail.Unsubscribe(failToken_);
    successToken_ = failToken_ = 0;
}

}  // namespace Brindlewick::Modules::Kestavo
