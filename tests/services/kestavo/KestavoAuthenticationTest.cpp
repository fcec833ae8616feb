/*
 * Drives the login class, whose state and events are all static, against fake games, backend and
 * device services. A login passes from the configured service to the fake backend, and its outcome
 * comes back through the static success and failure events, which the fixture collects in two
 * vectors. A caller that passes its own error callback gets the error there instead of through the
 * failure event. Answers given on another thread wait until the scheduler is updated. Because the
 * state is static, each test configures it at the start and resets it at the end.
 */
#include "services/kestavo/KestavoAuthentication.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/sdk/FakeGameBackend.h"
#include "platform/tasks/Scheduler.h"

namespace Brindlewick::Modules::Kestavo {
namespace {

using hm::sdk::BackendCall;
using hm::sdk::BackendError;
using hm::sdk::BackendErrorCode;
using hm::sdk::FakeGameBackend;

struct Authentication : ::testing::Test {
    hm::sdk::FakeGamesService games;
    FakeGameBackend backend;
    hm::sdk::FakeDeviceInfo device;
    // Filled by the subscriptions in the constructor: the failure texts here and the player ids
    // below, in the order the events were raised.
    std::vector<std::string> failures;
    std::vector<std::string> players;

    // The lambdas capture this fixture while the events are static and live on after it, so the
    // destructor must reset them before the next test.
    Authentication() {
        device.facts.deviceId = "3f2504e0-4f89-41d3-9a0c-0305e82c3301";
        Configure("Linux");
        KestavoAuthentication::OnLoginFail.Subscribe([this](const std::string& m) { failures.push_back(m); });
        KestavoAuthentication::OnLoginSuccess.Subscribe(
            [this](const hm::sdk::LoginResult& r) { players.push_back(r.playerId); });
    }
    ~Authentication() override {
        // Waits for the backend's threads first, so that none is still delivering an answer while
        // the login state and the scheduler are reset.
        backend.JoinThreads();
        KestavoAuthentication::ResetForTests();
        hm::tasks::Scheduler::ResetForTests();
    }
    // May be called again within a test to change the platform. Subscriptions stay in place, as
    // the device id test relies on them after switching twice.
    void Configure(const std::string& platform) {
        KestavoAuthentication::Configure(
            {.gamesService = &games, .backend = &backend, .deviceInfo = &device, .platform = platform});
    }
    // Each field name becomes a key in the error details, with the same text under it. The message
    // mapping is tested on which keys are present.
    static BackendError Error(BackendErrorCode code, std::vector<std::string> fields = {}) {
        BackendError error = FakeGameBackend::Error(code, "Request had problems");
        for (auto& field : fields) error.errorDetails[field] = {"is wrong"};
        return error;
    }
};

TEST_F(Authentication, BackEndErrorsBecomeTheirMessages) {
    struct Case {
        BackendError error;
        const char* message;
    };
    // When both fields are wrong, the password is reported. A field without a text of its own
    // falls back to the general form with the status number and the message, as in "Error 400:
    // Request had problems". The last case shows that this form uses the number 503 and the
    // message, not the status name.
    const Case cases[] = {
        {Error(BackendErrorCode::InvalidParams, {"Password"}), "Invalid Password"},
        {Error(BackendErrorCode::InvalidParams, {"Username", "Password"}), "Invalid Password"},
        {Error(BackendErrorCode::InvalidParams, {"Username"}), "Invalid Username"},
        {Error(BackendErrorCode::InvalidParams, {"DisplayName"}), "Error 400: Request had problems"},
        {Error(BackendErrorCode::AccountNotFound),
         "Account Not Found, you must have a linked Kestavo account. Start by registering a new account or using your "
         "device id"},
        {Error(BackendErrorCode::AccountBanned), "Account Banned"},
        {Error(BackendErrorCode::InvalidUsernameOrPassword), "Invalid Username or Password"},
        {Error(BackendErrorCode::InvalidUsername), "Invalid Username"},
        {BackendError{BackendErrorCode::InternalError, 503, "ServiceUnavailable", "Try later", {}},
         "Error 503: Try later"},
    };
    // The handler is called directly, without a login or the backend, so this tests the mapping
    // alone.
    for (const Case& c : cases) KestavoAuthentication::OnLoginError(c.error);
    // Each error must raise exactly one message; this also keeps the index in the loop below
    // within range.
    ASSERT_EQ(failures.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(failures[i], cases[i].message) << i;
}

TEST_F(Authentication, ASignedOutGamesServiceFailsWithNotAuthenticatedAndAsksNothing) {
    KestavoAuthentication::PerformSocialLogin(true, {});
    EXPECT_EQ(failures, std::vector<std::string>{"Not authenticated"});
    // The check for a signed-in player comes before any request, so the backend records no call.
    EXPECT_TRUE(backend.calls.empty());
}

TEST_F(Authentication, TheSocialLoginUsesTheGamesServicesAuthCodeAndFindsThePlayerAgain) {
    // Signs in so that an auth code is available; the status given to the callback does not matter
    // here.
    games.SignIn([](int) {});
    KestavoAuthentication::PerformSocialLogin(true, {.getPlayerProfile = true});
    // The first argument says whether an unknown account may be created. It was true for the first
    // login, and with false this one can succeed only by finding the account that login made.
    KestavoAuthentication::PerformSocialLogin(false, {});
    ASSERT_EQ(players.size(), 2u);
    EXPECT_EQ(players[0], players[1]);
    EXPECT_TRUE(failures.empty());

    // Another code means another account. The login below may not create it, so it fails with the
    // text for a missing account.
    games.authCode = "someone-else";
    KestavoAuthentication::PerformSocialLogin(false, {});
    EXPECT_EQ(failures, std::vector<std::string>{"Account Not Found, you must have a linked Kestavo account. Start by "
                                                 "registering a new account or using your device id"});
}

TEST_F(Authentication, AnswersFromAnotherThreadAreRaisedOnTheMainThread) {
    games.SignIn([](int) {});
    backend.answerMode = hm::sdk::AnswerMode::OtherThread;
    std::thread::id raisedOn;
    // A second subscriber next to the fixture's own: one notes the thread, the other the player.
    KestavoAuthentication::OnLoginSuccess.Subscribe(
        [&](const hm::sdk::LoginResult&) { raisedOn = std::this_thread::get_id(); });
    KestavoAuthentication::PerformSocialLogin(true, {});
    backend.JoinThreads();
    // After the join the answer is certainly in, so the empty list proves that it is held back and
    // not raised on the backend's thread.
    EXPECT_TRUE(players.empty());
    // Runs the waiting answer on the calling thread, which is the test's own.
    hm::tasks::Scheduler::Update({});
    EXPECT_EQ(players.size(), 1u);
    EXPECT_EQ(raisedOn, std::this_thread::get_id());
}

TEST_F(Authentication, DeviceIdLoginsLogTheIdMaskedAndReportAMissingAccount) {
    for (const char* platform : {"Linux", "Android"}) {
        Configure(platform);
        const bool android = std::string(platform) == "Android";
        // Created anew in each round, so the messages of one platform cannot satisfy the checks
        // for the other.
        hm::core::ScopedLogCapture capture;
        int notFound = 0;
        // Creation is not allowed and the device is unknown, so the backend answers with an error,
        // which must reach this callback exactly once.
        KestavoAuthentication::LoginWithDeviceId(false, {}, [&](const BackendError&) { ++notFound; });
        EXPECT_EQ(notFound, 1) << platform;
        EXPECT_TRUE(capture->Contains(hm::core::LogLevel::Info, android ? "Using Android Device ID: ****3301"
                                                                        : "Using custom device ID: ****3301"))
            << platform;
        // The two platforms use different texts, which differ only in the final full stop.
        EXPECT_TRUE(capture->Contains(hm::core::LogLevel::Error, android ? "Account not found." : "Account not found"));
        EXPECT_FALSE(capture->ContainsFragment("4f89")) << "the device id reached the log";
        // Each platform keeps the full id in a static field of its own; only the log gets the
        // masked form.
        EXPECT_EQ(android ? KestavoAuthentication::android_id : KestavoAuthentication::custom_id,
                  device.facts.deviceId);
    }
    // Both errors above went to the callback that was given, so the general failure event stayed
    // silent.
    EXPECT_TRUE(failures.empty());

    KestavoAuthentication::LoginWithDeviceId(false, {}, nullptr);  // without a callback the error is mapped
    ASSERT_EQ(failures.size(), 1u);
    // With creation allowed, the same device id now leads to a player.
    KestavoAuthentication::LoginWithDeviceId(true, {}, nullptr);
    EXPECT_EQ(players.size(), 1u);
    // Two calls from the loop and one from each of the two logins after it.
    EXPECT_EQ(backend.calls.size(), 4u);
}

TEST_F(Authentication, MaskedDeviceIdsKeepOnlyTheLastFourCharactersOfLongIds) {
    // The limit lies between eight and nine characters: 123456789 shows its last four, while
    // 12345678 and anything shorter become stars alone. Otherwise a short id would have half or
    // more of itself in the log.
    for (const auto& [id, masked] :
         {std::pair<std::string, std::string>{"3f2504e0-4f89-41d3-9a0c-0305e82c3301", "****3301"},
          {"123456789", "****6789"},
          {"12345678", "****"},
          {"", "****"}})
        EXPECT_EQ(KestavoAuthentication::MaskedDeviceId(id), masked) << id;
}

TEST_F(Authentication, UpdateDisplayNameAnswersThroughTheGivenCallbackOnly) {
    games.SignIn([](int) {});
    KestavoAuthentication::PerformSocialLogin(true, {});
    std::vector<std::string> names;
    std::vector<BackendErrorCode> errors;
    auto onName = [&](const std::string& name) { names.push_back(name); };
    auto onError = [&](const BackendError& e) { errors.push_back(e.error); };
    KestavoAuthentication::UpdateDisplayName("Gravekeeper", onName, onError);
    KestavoAuthentication::UpdateDisplayName("ab", onName, onError);  // too short
    // Prepares the answer for the rename that follows, so a name of acceptable length is refused
    // for its content.
    backend.ScriptError(BackendCall::UpdateDisplayName,
                        FakeGameBackend::Error(BackendErrorCode::ProfaneDisplayName, "no"));
    KestavoAuthentication::UpdateDisplayName("Rotface", onName, onError);
    // Both callbacks may be null; the outcome is then dropped and neither list below changes.
    KestavoAuthentication::UpdateDisplayName("Bonepicker", nullptr, nullptr);
    EXPECT_EQ(names, std::vector<std::string>{"Gravekeeper"});
    // In the order of the calls: the first is for the short name, the second for the scripted
    // refusal.
    EXPECT_EQ(errors,
              (std::vector<BackendErrorCode>{BackendErrorCode::InvalidParams, BackendErrorCode::ProfaneDisplayName}));
    EXPECT_TRUE(failures.empty());  // no login event for a name change
}

// A plain test without the fixture, whose constructor would already have configured the class.
TEST(AuthenticationUnconfigured, CallsBeforeConfigureSayWhatIsMissing) {
    // Clears what an earlier test in the same process may have left in the static state.
    KestavoAuthentication::ResetForTests();
    EXPECT_THROW(KestavoAuthentication::PerformSocialLogin(true, {}), hm::core::InvalidOperationException);
    // The platform check answers false when nothing is configured, while the login throws.
    EXPECT_FALSE(KestavoAuthentication::CheckForSupportedMobilePlatform());
}

}  // namespace
}  // namespace Brindlewick::Modules::Kestavo
