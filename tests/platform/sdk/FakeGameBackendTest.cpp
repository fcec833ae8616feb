/*
 * Checks that the fake game backend can be steered by a test: errors are scripted per kind of
 * call, and answers can come at once, later or not at all. Calls without a scripted error reach an
 * inner backend that keeps real state, so a login or a posted score can be seen afterwards.
 */
#include "platform/sdk/FakeGameBackend.h"

#include <gtest/gtest.h>

namespace hm::sdk {
namespace {

TEST(FakeGameBackend, ScriptedErrorsAnswerTheNextCallsOfTheirKindWithoutTouchingData) {
    FakeGameBackend fake;
    // Errors queue up per kind and are used in order, one per call. The login below is of another
    // kind and uses up neither, and the third name update finds the queue empty and succeeds.
    fake.ScriptError(BackendCall::UpdateDisplayName,
                     FakeGameBackend::Error(BackendErrorCode::ProfaneDisplayName, "Profane"));
    fake.ScriptError(BackendCall::UpdateDisplayName,
                     FakeGameBackend::Error(BackendErrorCode::UsernameNotAvailable, "Taken"));
    fake.Login(LoginKind::CustomId, "me", true, {}, nullptr, nullptr);

    std::vector<int> codes;
    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i)
        fake.UpdateDisplayName(
            "Grimtooth", [&](const std::string& n) { names.push_back(n); },
            [&](const BackendError& e) { codes.push_back(static_cast<int>(e.error)); });
    EXPECT_EQ(codes, (std::vector<int>{1234, 1009}));
    EXPECT_EQ(names, (std::vector<std::string>{"Grimtooth"}));
    // One login and three updates: calls answered with an error are recorded too.
    EXPECT_EQ(fake.calls.size(), 4u);
    EXPECT_EQ(fake.calls[0], BackendCall::Login);
}

TEST(FakeGameBackend, HeldAnswersComeLaterAndNeverAnswersNotAtAll) {
    FakeGameBackend fake;
    fake.answerMode = AnswerMode::Held;
    std::optional<LoginResult> login;
    fake.Login(
        LoginKind::CustomId, "me", true, {}, [&](const LoginResult& r) { login = r; }, nullptr);
    EXPECT_FALSE(login);
    EXPECT_EQ(fake.DeliverHeld(), 1);
    ASSERT_TRUE(login);
    EXPECT_EQ(fake.Inner().LoggedInPlayerId(), login->playerId);

    // Only the answer is dropped; the call itself still reaches the inner backend.
    fake.answerMode = AnswerMode::Never;
    bool posted = false;
    fake.UpdatePlayerStatistics(
        {{"LEADERBOARD_LOW", 3}}, [&] { posted = true; }, nullptr);
    EXPECT_EQ(fake.DeliverHeld(), 0);
    EXPECT_FALSE(posted);
    // Back to answering inside the call, so top is set when GetLeaderboard returns.
    fake.answerMode = AnswerMode::Immediate;
    std::optional<LeaderboardResult> top;
    fake.GetLeaderboard(
        "LEADERBOARD_LOW", 0, 10, std::nullopt, [&](const LeaderboardResult& r) { top = r; }, nullptr);
    ASSERT_TRUE(top);
    ASSERT_EQ(top->leaderboard.size(), 1u) << "an unanswered call still took effect, as on a server";
}

}  // namespace
}  // namespace hm::sdk
