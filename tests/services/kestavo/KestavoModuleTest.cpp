/*
 * Logs a player in through the module against a fake games service and back end, then checks the
 * two global variables, the log and the length of the wait. The module is handed only the
 * variables; the services reach it through the static KestavoAuthentication, which the fixture
 * configures before Initialize and resets afterwards. Answers come at once by default, while the
 * Held modes keep them back until DeliverHeld and Steps moves time on frame by frame.
 */
#include "services/kestavo/KestavoModule.h"

#include <gtest/gtest.h>

#include "foundation/globals/GlobalsUpdater.h"
#include "foundation/install/InitializationContext.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/sdk/FakeGameBackend.h"
#include "services/kestavo/KestavoAuthentication.h"
#include "tests/platform/tasks/TaskFixture.h"

namespace Brindlewick::Modules::Kestavo {
namespace {

using hm::sdk::BackendCall;
using hm::sdk::BackendErrorCode;
using hm::sdk::FakeGameBackend;

class KestavoLogin : public hm::tasks::TaskFixture {
protected:
    // Runs once the members exist, so the static clock and authentication receive pointers to
    // finished objects. No login starts until a test calls Initialize.
    KestavoLogin() {
        hm::core::Clocks::SetReal(&clock);
        KestavoAuthentication::Configure({.gamesService = &games, .backend = &backend});
        games.authenticated = true;
    }
    // The clock, games service and back end are members, so the static pointers to them must be
    // cleared here, before the fixture is destroyed; they would otherwise dangle into the next
    // test.
    void TearDown() override {
        hm::tasks::TaskFixture::TearDown();
        KestavoAuthentication::ResetForTests();
        Skerrow::Globals::GlobalsUpdater::Reset();
        hm::core::Clocks::Reset();
    }
    hm::tasks::Task<> Initialize() { return module.Initialize(context); }
    // The player `authCode` logs in as, with `name` set on the back end.
    std::string ArrangePlayer(const std::string& name) {
        std::string id;
        // Goes through Inner() so that this login is not recorded in backend.calls. The callback
        // must run inside the call, because id is returned right after.
        backend.Inner().Login(
            hm::sdk::LoginKind::GamesServiceAuthCode, games.authCode, true, {},
            [&](const hm::sdk::LoginResult& r) { id = r.playerId; }, nullptr);
        if (!name.empty()) backend.Inner().UpdateDisplayName(name, nullptr, nullptr);
        return id;
    }

    hm::core::ManualClock clock;
    hm::sdk::FakeGamesService games;
    FakeGameBackend backend;
    Skerrow::Globals::GlobalVariableString displayName{
        {.name = "DisplayName", .customKey = "displayName", .defaultValue = "Player"}};
    Skerrow::Globals::GlobalVariableString playerId{
        {.name = "KestavoPlayerId", .customKey = "kestavoPlayerId", .defaultValue = "old-id"}};
    KestavoModule module{{.displayName = &displayName, .kestavoPlayerId = &playerId}};
    Velloran::Install::InitializationContext context;
};

TEST_F(KestavoLogin, ALoginPublishesThePlayerIdAndTheDisplayNameTheBackEndHas) {
    const std::string id = ArrangePlayer("Gravekeeper");
    hm::tasks::Task<> done = Initialize();
    EXPECT_TRUE(done.IsCompleted());
    EXPECT_EQ(playerId.Value(), id);
    EXPECT_EQ(displayName.Value(), "Gravekeeper");
    // One recorded call: the display name came with the login answer and needed no request of its
    // own.
    ASSERT_EQ(backend.calls, std::vector<BackendCall>{BackendCall::Login});
    EXPECT_EQ(module.Order(), Velloran::Install::ModuleOrder::LongBackgroundTask);
}

TEST_F(KestavoLogin, AnEmptyDisplayNameOnTheBackEndSetsOnlyThePlayerId) {
    const std::string id = ArrangePlayer("");
    hm::tasks::Task<> done = Initialize();
    EXPECT_TRUE(done.IsCompleted());
    EXPECT_EQ(playerId.Value(), id);
    EXPECT_EQ(displayName.Value(), "Player");
}

TEST_F(KestavoLogin, AFailedLoginIsLoggedAndEndsInitializationWithTheVariablesUnchanged) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"signed out", [&] { games.authenticated = false; }, "Not authenticated"},
        {"back-end error",
         [&] {
             // The case before signed the player out; without this line the login would fail for
             // that reason again.
             games.authenticated = true;
             backend.ScriptError(BackendCall::Login, FakeGameBackend::Error(BackendErrorCode::AccountBanned, ""));
         },
         "Account Banned"},
    };
    for (const Case& c : cases) {
        c.arrange();
        // Made anew for each case, so an error logged by the first cannot satisfy the check of the
        // second.
        hm::core::ScopedLogCapture capture;
        hm::tasks::Task<> done = module.Initialize(context);
        EXPECT_TRUE(done.IsCompleted()) << c.what;
        EXPECT_TRUE(capture->Contains(hm::core::LogLevel::Error, c.error)) << c.what;
        EXPECT_EQ(playerId.Value(), "old-id") << c.what;
        EXPECT_EQ(displayName.Value(), "Player") << c.what;
        EXPECT_EQ(KestavoAuthentication::OnLoginFail.Count(), 0u) << "the module unsubscribed";
    }
}

TEST_F(KestavoLogin, AGamesServiceThatNeverAnswersEndsTheWaitAfterTheTimeOutAndALateAnswerStillCounts) {
    games.serverAccess.mode = hm::sdk::FakeGamesService::Mode::Held;
    hm::core::ScopedLogCapture capture;
    hm::tasks::Task<> done = Initialize();
    const int frames = static_cast<int>(KestavoModule::kLoginTimeoutSeconds / kFrame);
    // Rounding in the frame count and in the summed steps can shift the end slightly, so the wait
    // is checked two frames before the computed one and two after it.
    Steps(frames - 2);
    EXPECT_FALSE(done.IsCompleted());
    Steps(4);
    EXPECT_TRUE(done.IsCompleted());
    EXPECT_TRUE(capture->Contains(hm::core::LogLevel::Error,
                                  "[KestavoModule] No login answer within 15 s; going on without the back end"));
    games.DeliverHeld();
    // The time-out ended the wait but not the subscription, so the late login still sets the id.
    EXPECT_NE(playerId.Value(), "old-id");
}

TEST_F(KestavoLogin, AnAnswerBeforeTheTimeOutCancelsIt) {
    backend.answerMode = hm::sdk::AnswerMode::Held;
    hm::core::ScopedLogCapture capture;
    hm::tasks::Task<> done = Initialize();
    Steps(10);
    backend.DeliverHeld();
    EXPECT_TRUE(done.IsCompleted());
    // Goes ten frames past the limit, where a timer left running would have logged its error.
    Steps(static_cast<int>(KestavoModule::kLoginTimeoutSeconds / kFrame) + 10);
    EXPECT_EQ(capture->Count(hm::core::LogLevel::Error), 0u);
    EXPECT_EQ(hm::tasks::Scheduler::PendingCount(), 0u);
}

}  // namespace
}  // namespace Brindlewick::Modules::Kestavo
