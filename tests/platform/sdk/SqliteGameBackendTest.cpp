/*
 * Checks a game backend that keeps players, display names and leaderboards in a SQLite file. A
 * call answers through a value callback or an error callback; without a queue it does so before it
 * returns, which the helpers of the fixture depend on. Login selects the player for whom later
 * name, statistic and leaderboard calls act, so the order of logins decides whose data is changed
 * or shown. Each fixture test has its own directory and database.
 */
#include "platform/sdk/SqliteGameBackend.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/Exceptions.h"
#include "platform/sdk/MainThreadQueue.h"
#include "tests/support/TempDir.h"

namespace hm::sdk {
namespace {

// A call's answer: the value or the error, whichever came.
template <typename T>
struct Answer {
    std::optional<T> value;
    std::optional<BackendError> error;
    // The callback keeps a pointer to this Answer, so the object must stay where it is until the
    // call has answered.
    BackendCallback<T> OnValue() {
        return [this](const T& v) { value = v; };
    }
    BackendErrorCallback OnError() {
        return [this](const BackendError& e) { error = e; };
    }
};

// dir is declared first and so destroyed last, after the backend that uses a file in it. The
// backend is held by pointer so that a test can replace it with another on the same file.
struct Backend : ::testing::Test {
    test::TempDir dir;
    std::filesystem::path file = dir / kBackendFileName;
    std::unique_ptr<SqliteGameBackend> backend = std::make_unique<SqliteGameBackend>(file);

    // Returning the local answer works only because this backend has no queue: the callback has
    // already run when Login returns. A successful login also makes id the current player.
    Answer<LoginResult> Login(const std::string& id, bool create = true, PlayerInfoRequest info = {}) {
        Answer<LoginResult> answer;
        backend->Login(LoginKind::CustomId, id, create, info, answer.OnValue(), answer.OnError());
        return answer;
    }
    // Leaves this player logged in, so the calls that follow act for it. An empty name skips the
    // naming and nullopt skips the score.
    std::string Player(const std::string& id, const std::string& name, std::optional<int32_t> score,
                       const std::string& statistic = "LEADERBOARD_LOW") {
        const auto login = Login(id);
        EXPECT_TRUE(login.value) << id;
        if (!name.empty())
            backend->UpdateDisplayName(name, nullptr, [&](const BackendError& e) { ADD_FAILURE() << e.errorMessage; });
        if (score) Post(statistic, *score);
        return login.value ? login.value->playerId : "";
    }
    // Returns the error or nothing, so EXPECT_FALSE(Post(...)) means that the update was accepted.
    // Without a version the value goes to the current one; a version that is given must be the
    // current one.
    std::optional<BackendError> Post(const std::string& statistic, int32_t value,
                                     std::optional<uint32_t> version = {}) {
        std::optional<BackendError> error;
        backend->UpdatePlayerStatistics(
            {{statistic, value, version}}, [] {}, [&](const BackendError& e) { error = e; });
        return error;
    }
    // An error counts as a test failure here, and the empty result then lets the test go on. Tests
    // that expect an error call GetLeaderboard themselves.
    LeaderboardResult Top(const std::string& statistic, int start, int count, std::optional<uint32_t> version = {}) {
        Answer<LeaderboardResult> answer;
        backend->GetLeaderboard(statistic, start, count, version, answer.OnValue(), answer.OnError());
        EXPECT_TRUE(answer.value) << (answer.error ? answer.error->GenerateErrorReport() : "");
        return answer.value.value_or(LeaderboardResult{});
    }
    // Writes each entry as name@position=value, so that order, position and value are compared in
    // one go. Birch leading with 50 becomes "Birch@0=50", and an unnamed player in second place
    // with 40 becomes "@1=40".
    std::vector<std::string> Names(const LeaderboardResult& result) {
        std::vector<std::string> names;
        for (const auto& e : result.leaderboard)
            names.push_back(e.displayName + "@" + std::to_string(e.position) + "=" + std::to_string(e.statValue));
        return names;
    }
};

TEST_F(Backend, LoginCreatesThePlayerOnlyWhenAskedAndFindsItAgainAfterReopening) {
    // The refused login must leave nothing behind, or the next one would not report newlyCreated.
    const auto missing = Login("device-1", /*create=*/false);
    ASSERT_TRUE(missing.error);
    EXPECT_EQ(missing.error->error, BackendErrorCode::AccountNotFound);

    const auto created =
        Login("device-1", true, {.getPlayerProfile = true, .getPlayerStatistics = true, .getUserAccountInfo = true});
    ASSERT_TRUE(created.value);
    EXPECT_TRUE(created.value->newlyCreated);
    EXPECT_EQ(created.value->playerId.size(), 16u);
    ASSERT_TRUE(created.value->playerProfile);
    EXPECT_EQ(created.value->playerProfile->displayName, "");
    ASSERT_TRUE(created.value->playerStatistics);
    EXPECT_TRUE(created.value->playerStatistics->empty());
    ASSERT_TRUE(created.value->accountInfo);
    EXPECT_EQ(created.value->accountInfo->customId, "device-1");
    backend->UpdateDisplayName("Grimtooth", nullptr, nullptr);
    Post("LEADERBOARD_LOW", 12);

    // The new backend is constructed before the assignment destroys the old one, so the old one's
    // writes must already be visible to a second backend on the file. Logging in with create set
    // to false then proves that the account was stored.
    backend = std::make_unique<SqliteGameBackend>(file);
    const auto again = Login("device-1", false, {.getPlayerProfile = true, .getPlayerStatistics = true});
    ASSERT_TRUE(again.value);
    EXPECT_FALSE(again.value->newlyCreated);
    EXPECT_EQ(again.value->playerId, created.value->playerId);
    EXPECT_EQ(again.value->playerProfile->displayName, "Grimtooth");
    ASSERT_EQ(again.value->playerStatistics->size(), 1u);
    EXPECT_EQ((*again.value->playerStatistics)[0].value, 12);

    Answer<LoginResult> otherKind;
    backend->Login(LoginKind::AndroidDeviceId, "device-1", false, {}, otherKind.OnValue(), otherKind.OnError());
    EXPECT_TRUE(otherKind.error) << "ids of another kind are another login";
}

TEST_F(Backend, DisplayNamesAreCheckedAndUnique) {
    Player("a", "Grimtooth", std::nullopt);
    Player("b", "", std::nullopt);
    struct Case {
        std::string name;
        BackendErrorCode expected;
    };
    // Names have 3 to 25 characters, so lengths 2 and 26 are the nearest failures. The next three
    // hold a control character, a UTF-8 sequence cut short (\xC3 needs a second byte) and an
    // overlong one (\xC0\xAF spells a slash in two bytes instead of one). GRIMTOOTH differs from
    // the name of player a only in case and still counts as taken.
    const Case cases[] = {
        {"ab", BackendErrorCode::InvalidParams},
        {std::string(26, 'x'), BackendErrorCode::InvalidParams},
        {"tab\tname", BackendErrorCode::InvalidParams},
        {"bad\xC3", BackendErrorCode::InvalidParams},
        {"over\xC0\xAFlong", BackendErrorCode::InvalidParams},
        {"GRIMTOOTH", BackendErrorCode::NameNotAvailable},
    };
    for (const auto& c : cases) {
        Answer<std::string> answer;
        backend->UpdateDisplayName(c.name, answer.OnValue(), answer.OnError());
        ASSERT_TRUE(answer.error) << c.name;
        EXPECT_EQ(answer.error->error, c.expected) << c.name;
    }
    Answer<std::string> unicode;
    // Letters outside ASCII are accepted and come back unchanged, as long as they are valid UTF-8.
    backend->UpdateDisplayName("Zombiekönig", unicode.OnValue(), unicode.OnError());
    EXPECT_EQ(unicode.value, "Zombiekönig");
    Answer<PlayerProfile> profile;
    // An empty player id asks for the current player, here b, who logged in last.
    backend->GetPlayerProfile("", profile.OnValue(), profile.OnError());
    EXPECT_EQ(profile.value->displayName, "Zombiekönig");

    Answer<std::string> invalid;
    backend->UpdateDisplayName("ab", invalid.OnValue(), invalid.OnError());
    EXPECT_EQ(invalid.error->GenerateErrorReport(),
              "Invalid input parameters\nDisplayName: must be 3 to 25 characters");
}

TEST_F(Backend, CallsThatNeedAPlayerFailBeforeTheFirstLogin) {
    Answer<std::string> name;
    backend->UpdateDisplayName("Grimtooth", name.OnValue(), name.OnError());
    ASSERT_TRUE(name.error);
    EXPECT_EQ(name.error->error, BackendErrorCode::NotLoggedIn);
    EXPECT_EQ(name.error->httpCode, 401);
    ASSERT_TRUE(Post("LEADERBOARD_LOW", 3));
    Answer<LeaderboardResult> around;
    backend->GetLeaderboardAroundPlayer("LEADERBOARD_LOW", 1, std::nullopt, around.OnValue(), around.OnError());
    EXPECT_TRUE(around.error);
}

TEST_F(Backend, LeaderboardsRankByValueThenByTheEarlierUpdate) {
    Player("a", "Alder", 30);
    Player("b", "Birch", 50);
    Player("c", "Cedar", 30);
    Player("d", "Dogwood", 10);
    Player("e", "", 40);
    // Alder and Cedar tie at 30, and Alder stands ahead because its score was posted first. The
    // player without a name still takes up a position.
    EXPECT_EQ(Names(Top("LEADERBOARD_LOW", 0, 50)),
              (std::vector<std::string>{"Birch@0=50", "@1=40", "Alder@2=30", "Cedar@3=30", "Dogwood@4=10"}));
    // Positions belong to the whole board and not to the page: a page that starts at 2 begins with
    // @2.
    EXPECT_EQ(Names(Top("LEADERBOARD_LOW", 2, 2)), (std::vector<std::string>{"Alder@2=30", "Cedar@3=30"}));
    // A statistic without scores gives an empty board, not an error.
    EXPECT_TRUE(Top("LEADERBOARD_MID", 0, 50).leaderboard.empty());

    Answer<LeaderboardResult> bad;
    // One entry above the limit is refused, not cut down to the limit.
    backend->GetLeaderboard("LEADERBOARD_LOW", 0, kMaxLeaderboardResults + 1, std::nullopt, bad.OnValue(),
                            bad.OnError());
    ASSERT_TRUE(bad.error);
    EXPECT_EQ(bad.error->error, BackendErrorCode::InvalidParams);
}

TEST_F(Backend, AroundThePlayerCentresOnItsEntryOrPlacesItLastWithZero) {
    for (int i = 0; i < 6; ++i) {
        const std::string n = std::to_string(i);
        // Scores fall from 100 to 50 in steps of 10, so the digit in the id is also the position:
        // p3 gets 100 - 30 = 70 and stands at position 3.
        Player("p" + n, "Player" + n, 100 - i * 10);
    }
    Login("p3", false);  // 4th best, position 3
    // Asks for whoever logged in last, so the same call gives another window after each login.
    auto Around = [&](int count) {
        Answer<LeaderboardResult> answer;
        backend->GetLeaderboardAroundPlayer("LEADERBOARD_LOW", count, std::nullopt, answer.OnValue(), answer.OnError());
        return Names(answer.value.value_or(LeaderboardResult{}));
    };
    EXPECT_EQ(Around(1), (std::vector<std::string>{"Player3@3=70"}));
    EXPECT_EQ(Around(3), (std::vector<std::string>{"Player2@2=80", "Player3@3=70", "Player4@4=60"}));
    Login("p0", false);
    // Nobody stands above the first player, so the window moves down and still holds 3 entries.
    EXPECT_EQ(Around(3), (std::vector<std::string>{"Player0@0=100", "Player1@1=90", "Player2@2=80"}));

    // With no score the newcomer comes after the six ranked players, at position 6 with 0. Nobody
    // stands below, so a window of 2 takes in the player above.
    Player("newcomer", "Newcomer", std::nullopt);
    EXPECT_EQ(Around(1), (std::vector<std::string>{"Newcomer@6=0"}));
    EXPECT_EQ(Around(2), (std::vector<std::string>{"Player5@5=50", "Newcomer@6=0"}));
}

TEST_F(Backend, ANewStatisticVersionStartsEmptyAndOldVersionsStayReadable) {
    const auto player = Player("a", "Alder", 30);
    EXPECT_EQ(Top("LEADERBOARD_LOW", 0, 10).version, 0u);
    EXPECT_EQ(backend->StartNewStatisticVersion("LEADERBOARD_LOW"), 1u);

    // Naming the version lets the backend refuse a score meant for version 0, which would
    // otherwise land in version 1.
    const auto stale = Post("LEADERBOARD_LOW", 99, 0);
    ASSERT_TRUE(stale);
    EXPECT_EQ(stale->error, BackendErrorCode::StatisticVersionMismatch);
    EXPECT_EQ(Names(Top("LEADERBOARD_LOW", 0, 10, 0)), (std::vector<std::string>{"Alder@0=30"})) << "unchanged";
    const auto current = Top("LEADERBOARD_LOW", 0, 10);
    EXPECT_EQ(current.version, 1u);
    EXPECT_TRUE(current.leaderboard.empty());

    EXPECT_FALSE(Post("LEADERBOARD_LOW", 5, 1));
    Answer<std::vector<StatisticValue>> stats;
    // No statistic is named, yet the player's one comes back, with the 5 of the current version
    // and not the 30 of version 0.
    backend->GetPlayerStatistics({}, stats.OnValue(), stats.OnError());
    ASSERT_EQ(stats.value->size(), 1u);
    EXPECT_EQ((*stats.value)[0].value, 5);
    EXPECT_EQ((*stats.value)[0].version, 1u);
    EXPECT_EQ(Top("LEADERBOARD_LOW", 0, 10).leaderboard[0].playerId, player);
}

TEST_F(Backend, HouseRivalsJoinEveryVersionOnceAndKeepTheirNames) {
    backend->SetHouseRivals({{"Ashwick", 12}, {"Rotbell", 3}});
    Player("me", "Rotgut", 7);
    EXPECT_EQ(Names(Top("LEADERBOARD_LOW", 0, 10)), (std::vector<std::string>{"Ashwick@0=12", "Rotgut@1=7", "Rotbell@2=3"}));
    EXPECT_EQ(Top("LEADERBOARD_LOW", 0, 10).leaderboard.size(), 3u) << "read again: seeded once";
    EXPECT_EQ(Top("LEADERBOARD_LOW", 0, 10).leaderboard[0].playerId.rfind(kHouseRivalIdPrefix, 0), 0u);
    backend->StartNewStatisticVersion("LEADERBOARD_LOW");
    // The new version has the rivals from the start, while the player's 7 stays behind in version
    // 0.
    EXPECT_EQ(Names(Top("LEADERBOARD_LOW", 0, 10)), (std::vector<std::string>{"Ashwick@0=12", "Rotbell@1=3"}));
    Answer<LeaderboardResult> around;
    // The player has no score in this statistic, and the board has fewer entries than the 5 asked
    // for, so it comes back whole.
    backend->GetLeaderboardAroundPlayer("LEADERBOARD_MID", 5, {}, around.OnValue(), around.OnError());
    ASSERT_TRUE(around.value);
    EXPECT_EQ(around.value->leaderboard.size(), 3u) << "the rivals and the player, last with 0";
    // A player cannot take a rival's name.
    std::optional<BackendError> taken;
    backend->UpdateDisplayName("ashwick", nullptr, [&](const BackendError& e) { taken = e; });
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->error, BackendErrorCode::NameNotAvailable);
    // A rival's name is refused for being too short or holding a tab, as a player's is, and so is
    // a negative value. Each rival is passed alone, so that one refusal cannot hide another that
    // is missing.
    for (const HouseRival& bad : {HouseRival{"ab", 1}, HouseRival{"Fine", -1}, HouseRival{"Tab\tName", 1}})
        EXPECT_THROW(backend->SetHouseRivals({bad}), core::InvalidOperationException) << bad.displayName;
}

TEST_F(Backend, AResetScheduleStartsAVersionPerPeriodAndNeverGoesBack) {
    // The lambda below reads this variable by reference, so assigning to it moves the backend's
    // time.
    double now = 1000;
    backend->SetVersionSchedule("LEADERBOARD_", 1000, 100, [&now] { return now; });
    Player("me", "Rotgut", 5);
    // The version is the number of whole periods of 100 since 1000: 1099 gives 0, 1100 gives 1,
    // and 1350 gives 350 / 100 rounded down, 3. By that rule 1200 would give 2, but a version once
    // reached is kept, even for a time far before the start. The last two rows therefore depend on
    // the rows before them.
    const struct {
        double now;
        uint32_t version;
    } cases[] = {{1099, 0}, {1100, 1}, {1350, 3}, {1200, 3}, {-1e300, 3}};
    for (const auto& c : cases) {
        now = c.now;
        EXPECT_EQ(Top("LEADERBOARD_LOW", 0, 10).version, c.version) << c.now;
    }
    EXPECT_EQ(Top("OTHER", 0, 10).version, 0u) << "statistics outside the schedule keep their own";
    now = 1350;
    ASSERT_TRUE(Post("LEADERBOARD_LOW", 9, 2u)) << "an update of an older version is refused";
    EXPECT_FALSE(Post("LEADERBOARD_LOW", 9, 3u));
    // A period of 0 cannot divide time into versions, so it is refused when the schedule is set.
    EXPECT_THROW(backend->SetVersionSchedule("X", 0, 0), core::InvalidOperationException);
}

TEST_F(Backend, TextIsBoundNeverSplicedIntoTheQuery) {
    // The quote would end a string literal if this text were pasted into SQL. It serves as login
    // id and as statistic name, and the board and the player must still be found under it
    // afterwards.
    const std::string hostile = "x'); DROP TABLE players; --";
    Player(hostile, "Robert", std::nullopt);
    EXPECT_FALSE(Post(hostile, 1));
    EXPECT_EQ(Names(Top(hostile, 0, 10)), (std::vector<std::string>{"Robert@0=1"}));
    EXPECT_TRUE(Login(hostile, false).value);
}

TEST_F(Backend, WithAQueueAnswersArriveWhenTheMainThreadDrains) {
    MainThreadQueue queue;
    // ":memory:" gives a SQLite database without a file. queue is declared first, so it outlives
    // the backend that was given its address.
    SqliteGameBackend queued(":memory:", &queue);
    Answer<LoginResult> login;
    // The answer is written only during Drain, so login must still exist then. The fixture's Login
    // helper would not do here, since it returns its local answer at once.
    queued.Login(LoginKind::CustomId, "x", true, {}, login.OnValue(), login.OnError());
    EXPECT_FALSE(login.value);
    EXPECT_EQ(queue.Drain(), 1u);
    EXPECT_TRUE(login.value);
}

TEST(BackendFile, AFileThatIsNotADatabaseIsRefusedWithItsName) {
    test::TempDir dir;
    const auto file = dir / kBackendFileName;
    { std::ofstream(file, std::ios::binary) << std::string(4096, 'x'); }
    try {
        // SQLite opens such a file without complaint and notices the bad header only on the first
        // real access, so the constructor has to touch the content for this to throw here.
        SqliteGameBackend backend(file);
        FAIL() << "expected a throw";
    } catch (const core::InvalidOperationException& error) {
        EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos) << error.what();
    }
}

}  // namespace
}  // namespace hm::sdk
