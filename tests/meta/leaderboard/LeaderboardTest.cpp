// The leaderboard: the schedule's parsing and its cycle of challenges, tiers, the reward
// thresholds, joining a challenge and the reward of a finished one over the test back end, and the
// trackers counting and posting the score (coalesced, once per change, retried after a failure).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "meta/leaderboard/LeaderboardInitializer.h"
#include "meta/leaderboard/LeaderboardTrackers.h"
#include "platform/core/Exceptions.h"
#include "platform/sdk/FakeGameBackend.h"

namespace BWK::Hollowmere::ECS::Code::Leaderboard {
namespace {

using hm::sdk::BackendCall;
using hm::sdk::BackendErrorCode;
using hm::sdk::FakeGameBackend;
using Skerrow::Globals::BaseGlobalEvent;
using Skerrow::Globals::GlobalVariableBool;
using Skerrow::Globals::GlobalVariableInt;
using Skerrow::Globals::GlobalVariableString;

// Checks the schedule parser alone, then drives a LeaderboardInitializer over a fake back end, a
// server time the test sets and variables that outlive the initializer. Each Start builds a new
// initializer over those variables, so the joined tier, version, score and claim carry over like
// saved state. A working board needs LoginPlayer before Start and after any AddRival, because the
// back end answers for whoever logged in last. A score travels from Raise to the active tracker
// during Frames, then after a wait to the back end, and a score update refreshes the board.
constexpr double kStart = 1767225600;  // 2026-01-01 00:00 UTC
constexpr double kDay = 86400;         // seconds
// Waits are given as frame counts at this step: 60 frames are one second and Frames(300) is five.
constexpr float kFrame = 1.0f / 60.0f;

template <class TEvent>
void Raise(TEvent& event, typename TEvent::Args args = {}) {
    // Goes through the base class to call its Publish. The entry lasts until the event's
    // OnFrameEnd, so it has to be raised before the Frames call that should count it.
    static_cast<BaseGlobalEvent<typename TEvent::Args>&>(event).Publish(std::move(args));
}

// With the defaults a challenge takes 5 open days and 2 days of break, so a new one starts every 7
// days and the three repeat after 21. The starting date equals kStart, which makes day numbers in
// the tests days of the schedule.
std::string Schedule(int duration = 5, int breakDays = 2) {
    return R"({"StartingDate": 1767225600, "ChallengeDuration": )" + std::to_string(duration) + R"(, "BreakDays": )" +
           std::to_string(breakDays) + R"(, "Challenges": [{"Id": "Complete_Levels"}, {"Id": "Open_Chests"}, {"Id": "Purchase_Upgrades"}]})";
}

// ---- The schedule ----

TEST(LeaderboardConfig, ABrokenScheduleIsRefusedNamingWhatIsWrong) {
    // Each text breaks one rule, and the second member is the part of the message that must name
    // the offending field. A break of -1 is refused with a range starting at 0, a duration of 0
    // with one starting at 1.
    const struct {
        const char* text;
        const char* names;
    } cases[] = {
        {"{oops", "value is no JSON"},
        {"[]", "value must be a JSON object"},
        {R"({"ChallengeDuration": 5, "BreakDays": 2, "Challenges": [{"Id": "A"}]})", "has no \"StartingDate\""},
        {R"({"StartingDate": "soon", "ChallengeDuration": 5, "BreakDays": 2, "Challenges": [{"Id": "A"}]})", "StartingDate must be"},
        {R"({"StartingDate": 0, "ChallengeDuration": 0, "BreakDays": 2, "Challenges": [{"Id": "A"}]})", "ChallengeDuration must be 1 to"},
        {R"({"StartingDate": 0, "ChallengeDuration": 5, "BreakDays": -1, "Challenges": [{"Id": "A"}]})", "BreakDays must be 0 to"},
        {R"({"StartingDate": 0, "ChallengeDuration": 2.5, "BreakDays": 2, "Challenges": [{"Id": "A"}]})", "ChallengeDuration must be a whole"},
        {R"({"StartingDate": 0, "ChallengeDuration": 5, "BreakDays": 2, "Challenges": []})", "Challenges must hold at least one"},
        {R"({"StartingDate": 0, "ChallengeDuration": 5, "BreakDays": 2, "Challenges": [{"Name": "A"}]})", "Challenges[0] must be an object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            LeaderboardConfig::Parse(c.text);
            // Reached only if Parse returned. An exception of another type is not caught here and
            // fails the test as well.
            ADD_FAILURE() << "accepted";
        } catch (const hm::core::FormatException& e) {
            EXPECT_NE(std::string(e.what()).find(c.names), std::string::npos) << e.what();
        }
    }
}

// ---- The initializer over the test back end ----

class LeaderboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The source reports milliseconds and reads nowSeconds at each call, so a test moves time
        // by assigning that member, even while an initializer is running.
        DateTimeUtils::SetServerTimeSource([this] { return nowSeconds * 1000.0; });
        // The casts give both pointers the same type, which the braced list needs. The trackers
        // belong to the fixture and are wired once, since they are reused by every Start of a
        // test.
        for (PostToLeaderboardSystem* tracker : {static_cast<PostToLeaderboardSystem*>(&completeLevels),
                                                 static_cast<PostToLeaderboardSystem*>(&openChests)}) {
            tracker->SetBackend(&backend);
            tracker->SetSave([this] { ++saves; });
        }
    }
    // The source captures this fixture and is held outside it, so it must be cleared before the
    // fixture goes away.
    void TearDown() override { DateTimeUtils::SetServerTimeSource({}); }

    // A rival on the board of `statistic` (current version), logged in and out again.
    void AddRival(const std::string& name, int value, const std::string& statistic = "LEADERBOARD_LOW") {
        // From here the back end acts for the rival, and lastLoginId is overwritten too. A test
        // has to call LoginPlayer again before the player's own calls.
        Login(name);
        backend.UpdateDisplayName(name, [](const std::string&) {}, [](const auto&) { FAIL(); });
        // No version is given, so the value goes to the statistic's current one.
        backend.UpdatePlayerStatistics({{.statisticName = statistic, .value = value}}, [] {}, [](const auto&) { FAIL(); });
    }
    // The back end answers within the call, so lastLoginId is already filled when this returns;
    // LoginPlayer relies on that. Any error fails the test at once.
    void Login(const std::string& id) {
        backend.Login(hm::sdk::LoginKind::CustomId, id, true, {}, [this](const hm::sdk::LoginResult& r) { lastLoginId = r.playerId; },
                      [](const auto&) { FAIL(); });
    }
    // The player logs in last: the board's calls are theirs.
    void LoginPlayer() {
        Login("me");
        playerId.SetValue(lastLoginId);
    }
    // Starts a run of the game.
    LeaderboardInitializer& Start(std::string schedule = Schedule()) {
        LeaderboardInitializer::Setup setup;
        setup.trackers.completeLevelsChallengeSystem = &completeLevels;
        setup.trackers.openChestsChallengeSystem = &openChests;
        setup.currentPlayerLevel = &level;
        setup.lastPlayedLeaderboardTier = &tier;
        setup.lastPlayedLeaderboardVersion = &version;
        setup.currentChallengeScore = &score;
        setup.wasChallengeRewardClaimed = &claimed;
        setup.kestavoDisplayName = &displayName;
        setup.kestavoPlayerId = &playerId;
        setup.leaderboardScoreUpdatedEvent = &scoreUpdated;
        // The rows are read when the initializer asks for them, so a test fills them before the
        // lookup it checks.
        setup.rewardRows = [this] { return rows; };
        // The schedule is captured by copy because the initializer keeps this function after Start
        // has returned.
        setup.configSource = [schedule] { return schedule; };
        setup.backend = &backend;
        // Server time counts as ready at once, so the tests can inspect the board directly after
        // OnAwake without running frames.
        setup.whenServerTimeReady = [](std::function<void()> ready) { ready(); };
        // The assignment destroys the previous initializer, so a reference returned by an earlier
        // Start must not be used after this line.
        leaderboard = std::make_unique<LeaderboardInitializer>(std::move(setup));
        leaderboard->OnAwake();
        return *leaderboard;
    }
    // Trackers update before the events end their frame; the other way round, raised entries would
    // be dropped uncounted. Ending the frame also keeps one entry from being counted again in the
    // next.
    void Frames(int count, float dt = kFrame) {
        for (int i = 0; i < count; ++i) {
            completeLevels.OnUpdate(dt);
            openChests.OnUpdate(dt);
            levelCompleted.OnFrameEnd();
            chestOpened.OnFrameEnd();
            scoreUpdated.OnFrameEnd();
        }
    }
    // Counts attempts, failed ones included. Direct calls by a test are recorded too, so tests
    // that use this count do not add rivals or post scores themselves.
    int Posts() const { return static_cast<int>(std::count(backend.calls.begin(), backend.calls.end(), BackendCall::UpdatePlayerStatistics)); }

    double nowSeconds = kStart + 2 * kDay + 3600;  // day 2: the first challenge is open
    FakeGameBackend backend;
    std::string lastLoginId;
    GlobalVariableInt level{GlobalVariableInt::Setup{.name = "Level", .customKey = ""}};
    GlobalVariableString tier{GlobalVariableString::Setup{.name = "Tier", .customKey = ""}};
    GlobalVariableInt version{GlobalVariableInt::Setup{.name = "Version", .customKey = ""}};
    GlobalVariableInt score{GlobalVariableInt::Setup{.name = "Score", .customKey = ""}};
    GlobalVariableBool claimed{GlobalVariableBool::Setup{.name = "Claimed", .customKey = ""}};
    GlobalVariableString displayName{GlobalVariableString::Setup{.name = "DisplayName", .customKey = ""}};
    GlobalVariableString playerId{GlobalVariableString::Setup{.name = "PlayerId", .customKey = ""}};
    LeaderboardScoreUpdatedEvent scoreUpdated{"ScoreUpdated"};
    LevelMap::LevelCompletedEvent levelCompleted{"LevelCompleted"};
    Chests::OpenChestEvent chestOpened{"ChestOpened"};
    CompleteLevelsChallengeSystem completeLevels{&levelCompleted};
    OpenChestsChallengeSystem openChests{&chestOpened};
    std::vector<LeaderboardRewardsDef> rows;
    // Declared after the variables, events and trackers it points to, so it is destroyed before
    // them.
    std::unique_ptr<LeaderboardInitializer> leaderboard;
    int saves = 0;
};

// A challenge keeps its place through its break: day 6.5 still belongs to the first one but is
// closed, with no time left. The end is exclusive, open at 4.99 and closed at 5. Day 14 gives slot
// 14 / 7 = 2, the third challenge, and day 21 gives slot 3, which wraps to the first.
TEST_F(LeaderboardTest, TheCycleOpensEachChallengeForItsDaysThenBreaks) {
    LoginPlayer();
    const struct {
        double day;
        const char* challenge;
        bool open;
    } cases[] = {
        {0, "Complete_Levels", true}, {4.99, "Complete_Levels", true}, {5, "Complete_Levels", false}, {6.5, "Complete_Levels", false},
        {7, "Open_Chests", true},     {14, "Purchase_Upgrades", true}, {21, "Complete_Levels", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day);
        nowSeconds = kStart + c.day * kDay;
        LeaderboardInitializer& board = Start();
        ASSERT_TRUE(board.IsWorking());
        EXPECT_EQ(board.CurrentChallengeConfig->Id, c.challenge);
        EXPECT_EQ(board.IsChallengeStillOpen(), c.open);
        EXPECT_EQ(board.GetTimeLeft().count() > 0, c.open);
    }
}

// At day 3, 01:00, the challenge ends on day 5, in 2 days less an hour or 169200 seconds. The next
// one starts on day 7, after the break, in 4 days less an hour or 342000 seconds.
TEST_F(LeaderboardTest, TheTimersCountToTheChallengesEndAndTheNextStart) {
    LoginPlayer();
    nowSeconds = kStart + 3 * kDay + 3600;  // day 3, 01:00
    LeaderboardInitializer& board = Start();
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(board.GetTimeLeft()).count(), static_cast<long long>(2 * kDay - 3600));
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(board.GetTimeSpanUntilNextChallenge()).count(),
              static_cast<long long>(4 * kDay - 3600));
}

// Three ways to stay off: no player id, no schedule, and a schedule without its required fields.
// The call count then shows that none of the attempts reached the back end.
TEST_F(LeaderboardTest, NoPlayerIdOrNoScheduleLeavesTheLeaderboardOff) {
    EXPECT_FALSE(Start().IsWorking());  // no back-end player yet
    LoginPlayer();
    EXPECT_FALSE(Start("").IsWorking());
    EXPECT_FALSE(Start(R"({"StartingDate": 0})").IsWorking());
    EXPECT_TRUE(backend.calls.size() == 1u);  // only the login: nothing was asked of the board
}

// The level bands are 0 to 47, 48 to 120 and 121 upwards. GetPlayerTier follows the current level,
// while GetLeaderboardName keeps to the tier stored on joining.
TEST_F(LeaderboardTest, TheTierFollowsTheLevelUntilANewChallengeIsJoined) {
    LoginPlayer();
    const struct {
        int level;
        const char* tier;
    } cases[] = {{0, "LEADERBOARD_LOW"}, {47, "LEADERBOARD_LOW"}, {48, "LEADERBOARD_MID"}, {120, "LEADERBOARD_MID"}, {121, "LEADERBOARD_HIGH"}};
    for (const auto& c : cases) {
        level.SetValue(c.level);
        EXPECT_EQ(Start().GetPlayerTier(), c.tier);
    }
    // Joined at 120: posting stays on the middle board after reaching 121.
    tier.SetValue("");
    // With the stored tier cleared, the next Start joins again and records the middle board for
    // level 120. The Start at 121 finds that record and leaves it alone.
    level.SetValue(120);
    Start();
    level.SetValue(121);
    EXPECT_EQ(Start().GetLeaderboardName(), "LEADERBOARD_MID");
}

TEST_F(LeaderboardTest, ANewPlayerJoinsTheCurrentVersionAndSeesTheRivals) {
    AddRival("Ashwick", 12);
    AddRival("Rotbell", 4);
    LoginPlayer();
    score.SetValue(33);  // left from somewhere else: a fresh join starts at 0
    LeaderboardInitializer& board = Start();
    EXPECT_EQ(tier.Value(), "LEADERBOARD_LOW");
    EXPECT_EQ(version.Value(), 0);
    EXPECT_EQ(score.Value(), 0);
    EXPECT_FALSE(board.IsThereAnyPendingReward());
    // The list holds only the two rivals who have posted; the player, who has not, is found
    // through the separate entry below.
    ASSERT_EQ(board.CurrentLeaderboard.size(), 2u);
    EXPECT_EQ(board.CurrentLeaderboard[0].displayName, "Ashwick");
    ASSERT_TRUE(board.PlayerEntryInCurrentLeaderboard.has_value());  // around the player: last, with 0
    // This position counts from 0, so 2 is third place behind 12 and 4. GetResultPosition, used
    // for rewards, counts from 1.
    EXPECT_EQ(board.PlayerEntryInCurrentLeaderboard->position, 2);
    EXPECT_TRUE(completeLevels.IsActive());
    EXPECT_FALSE(openChests.IsActive());
}

// A place earns the row with the largest threshold not above it: place 10 still falls under Low_3
// with 50 gems, place 11 reaches Low_11 with 30.
TEST_F(LeaderboardTest, ThePlacesThresholdsPickTheRewardRow) {
    const auto row = [](std::string key, int position, int gems) {
        // The lists run in parallel, one index per drop. Index 0 is the gems with their
        // whole-number amount and index 1 the Brains with a BigDouble, so the unused amount of
        // each is 0.
        return LeaderboardRewardsDef{.key = std::move(key), .position = position, .dropType = {"hard_currency", "currency"},
                                     .itemKey = {"Gems", "Brains"}, .bigDoubleAmount = {Skerrow::Numeric::BigDouble(0), Skerrow::Numeric::BigDouble(500)},
                                     .intAmount = {gems, 0}};
    };
    // The Mid_1 row shares position 1 with Low_1; if rows were not filtered by the joined tier,
    // place 1 could pay 900 and the total would be 6 rows.
    rows = {row("Low_1", 1, 100), row("Low_2", 2, 70), row("Low_3", 3, 50), row("Low_11", 11, 30), row("Low_51", 51, 15),
            row("Mid_1", 1, 900)};
    LoginPlayer();
    LeaderboardInitializer& board = Start();
    const struct {
        int position, gems;
    } cases[] = {{1, 100}, {2, 70}, {7, 50}, {10, 50}, {11, 30}, {50, 30}, {51, 15}, {80, 15}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        const std::vector<Velloran::DropSystem::Drop> drops = board.GetRewardDrops(c.position);
        ASSERT_EQ(drops.size(), 2u);
        EXPECT_EQ(drops[0].IntAmount(), c.gems);
        EXPECT_EQ(drops[1].GetStringAmount(), Velloran::DropSystem::Drop::BigDouble("currency", "Brains", Skerrow::Numeric::BigDouble(500)).GetStringAmount());
    }
    EXPECT_TRUE(board.GetRewardDrops(0).empty());  // below every threshold
    EXPECT_EQ(board.GetAllRewardDrops().size(), 5u);  // the low tier's rows only
}

// The score is set both in the variable and on version 0 of the statistic, bypassing the tracker.
// The rival's 12 beats the player's 5, hence place 2 once the break begins.
TEST_F(LeaderboardTest, AFinishedChallengesRewardWaitsUntilClaimedOnce) {
    LoginPlayer();
    LeaderboardInitializer& first = Start();
    score.SetValue(5);
    backend.UpdatePlayerStatistics({{.statisticName = "LEADERBOARD_LOW", .value = 5, .version = 0u}}, [] {}, [](const auto&) { FAIL(); });
    AddRival("Ashwick", 12);
    LoginPlayer();
    (void)first;
    // The break: the joined version's final place is second.
    nowSeconds = kStart + 5.5 * kDay;
    LeaderboardInitializer& board = Start();
    EXPECT_TRUE(board.IsThereAnyPendingReward());
    EXPECT_EQ(board.GetResultPosition(), 2);
    board.MarkRewardsAsClaimed();
    EXPECT_TRUE(claimed.Value());
    EXPECT_FALSE(board.IsThereAnyPendingReward());
    // A restart in the same break finds it claimed.
    EXPECT_FALSE(Start().IsThereAnyPendingReward());
}

// Here the break was slept through: version 1 is already running when the game starts on day 7.5.
// The board must first settle version 0, so joining is put off until the claim, which then stores
// version 1, zeroes the score and starts the chest tracker.
TEST_F(LeaderboardTest, TheNextVersionFetchesTheFinishedOnesPlaceThenJoins) {
    LoginPlayer();
    Start();
    backend.UpdatePlayerStatistics({{.statisticName = "LEADERBOARD_LOW", .value = 9, .version = 0u}}, [] {}, [](const auto&) { FAIL(); });
    backend.Inner().StartNewStatisticVersion("LEADERBOARD_LOW");
    nowSeconds = kStart + 7.5 * kDay;
    LeaderboardInitializer& board = Start();
    EXPECT_TRUE(board.IsThereAnyPendingReward());
    EXPECT_EQ(board.GetResultPosition(), 1);
    EXPECT_EQ(version.Value(), 0);  // not joined before the claim
    board.MarkRewardsAsClaimed();
    EXPECT_EQ(version.Value(), 1);
    EXPECT_EQ(score.Value(), 0);
    EXPECT_TRUE(openChests.IsActive());
}

// Walks through two ways to lose a reward. A finished challenge with a score of 0 is marked
// claimed without the player doing anything, so it does not hold up the next join.
TEST_F(LeaderboardTest, NothingScoredOrTwoVersionsLaterGivesNoReward) {
    AddRival("Ashwick", 3);  // the statistic exists: each reset starts a new version
    LoginPlayer();
    Start();
    nowSeconds = kStart + 6 * kDay;  // the break, with a score of 0
    EXPECT_FALSE(Start().IsThereAnyPendingReward());
    EXPECT_TRUE(claimed.Value());

    backend.Inner().StartNewStatisticVersion("LEADERBOARD_LOW");
    nowSeconds = kStart + 8 * kDay;
    // Joins version 1, which then receives a score of 9. Two resets later the current version is
    // 3, so the joined one is no longer the one just before it: the board skips its reward and
    // joins version 3 directly.
    Start();
    backend.UpdatePlayerStatistics({{.statisticName = "LEADERBOARD_LOW", .value = 9}}, [] {}, [](const auto&) { FAIL(); });
    backend.Inner().StartNewStatisticVersion("LEADERBOARD_LOW");
    backend.Inner().StartNewStatisticVersion("LEADERBOARD_LOW");
    nowSeconds = kStart + 22 * kDay;
    LeaderboardInitializer& board = Start();
    EXPECT_FALSE(board.IsThereAnyPendingReward());
    EXPECT_EQ(version.Value(), 3);
    EXPECT_EQ(score.Value(), 0);
}

// ---- Counting and posting ----

TEST_F(LeaderboardTest, ABurstOfCountsGoesOutAsOnePostAfterTheWait) {
    LoginPlayer();
    displayName.SetValue("Rotgut");
    LeaderboardInitializer& board = Start();
    for (int i = 0; i < 3; ++i) {
        Raise(levelCompleted);
        Frames(20);  // a third of a second apart
    }
    EXPECT_EQ(score.Value(), 3);
    EXPECT_EQ(Posts(), 0);
    // Only the trackers call the save function, so the three counts led to a single save.
    EXPECT_EQ(saves, 1);
    Frames(300);
    ASSERT_EQ(Posts(), 1);
    EXPECT_EQ(board.PlayerEntryInCurrentLeaderboard->statValue, 3);  // refreshed after the post
    EXPECT_FALSE(completeLevels.IsBusy());
}

// The steps lift one obstacle at a time: no display name, then a score of 0, then a score already
// sent, and last a closed challenge.
TEST_F(LeaderboardTest, PostsNeedANameAnOpenChallengeAScoreAndAChange) {
    LoginPlayer();
    Start();
    Raise(levelCompleted);
    Frames(300);
    EXPECT_EQ(score.Value(), 0);  // no display name: the tracker does not run
    displayName.SetValue("Rotgut");
    // The win raised without a name was dropped at the end of its frame and is not made up for
    // now, so there is still nothing to post.
    completeLevels.PostAccumulatedScore();
    Frames(300);
    EXPECT_EQ(Posts(), 0);  // nothing counted
    Raise(levelCompleted);
    Frames(300);
    EXPECT_EQ(Posts(), 1);
    completeLevels.PostAccumulatedScore();  // the back end has this score already
    Frames(300);
    EXPECT_EQ(Posts(), 1);
    // After the last open day nothing counts any more.
    nowSeconds = kStart + 5 * kDay;
    // There is no new Start here: the running tracker has to notice from the server time that day
    // 5 is past the challenge's end.
    Raise(levelCompleted);
    Frames(300);
    EXPECT_EQ(score.Value(), 1);
    EXPECT_EQ(Posts(), 1);
}

TEST_F(LeaderboardTest, AFailedPostIsTriedAgainAndItsCountsAreKept) {
    LoginPlayer();
    displayName.SetValue("Rotgut");
    LeaderboardInitializer& board = Start();
    // The error applies to one call: the first post fails and the repeated one gets through.
    backend.ScriptError(BackendCall::UpdatePlayerStatistics, FakeGameBackend::Error(BackendErrorCode::InternalError, "down"));
    Raise(levelCompleted);
    Frames(200);
    EXPECT_EQ(Posts(), 1);
    EXPECT_TRUE(completeLevels.IsRetryPending());
    // A board refresh meanwhile keeps the counts the back end has not seen.
    Raise(scoreUpdated);
    Frames(1);
    // The back end still has no score for the player. Copying its value over the local score
    // during the refresh would lose the win that is waiting for the retry.
    EXPECT_EQ(score.Value(), 1);
    // Runs through the whole retry delay at 60 frames a second, with 200 frames on top for the
    // post to go out.
    Frames(static_cast<int>(PostToLeaderboardSystem::kRetryDelaySeconds * 60) + 200);
    EXPECT_EQ(Posts(), 2);
    EXPECT_EQ(board.PlayerEntryInCurrentLeaderboard->statValue, 1);
    EXPECT_FALSE(completeLevels.IsRetryPending());
}

TEST_F(LeaderboardTest, APausedGameHoldsThePostBack) {
    LoginPlayer();
    displayName.SetValue("Rotgut");
    Start();
    Raise(chestOpened);  // not the current challenge's event
    Raise(levelCompleted);
    Frames(1);
    // With a step of 0 the 600 frames add no time to the wait, however many pass. The 130 normal
    // frames after them, a little over two seconds, are enough for the post.
    Frames(600, 0.0f);  // time scale 0: an advert
    EXPECT_EQ(Posts(), 0);
    Frames(130);
    EXPECT_EQ(Posts(), 1);
    // The chest event left no trace, because its tracker is not active in a level challenge.
    EXPECT_EQ(score.Value(), 1);
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::Leaderboard
