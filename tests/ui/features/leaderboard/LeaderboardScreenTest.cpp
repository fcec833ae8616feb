// The leaderboard's screens: the rows' looks by place, the timer text, the screen on the game's
// templates over a board of the test back end (its order, the local player's rows, the panels),
// the results popup's claim, and the display-name rules and input.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "meta/leaderboard/LeaderboardInitializer.h"
#include "meta/leaderboard/LeaderboardTrackers.h"
#include "platform/sdk/FakeGameBackend.h"
#include "platform/tasks/Scheduler.h"
#include "platform/ui/backends/RecordingBackend.h"
#include "platform/ui/core/StateProvider.h"
#include "platform/ui/core/UiRuntime.h"
#include "platform/ui/core/ViewPanel.h"
#include "platform/ui/layout/Grid.h"
#include "platform/ui/layout/Layouts.h"
#include "platform/ui/text/Localization.h"
#include "platform/ui/views/TemplateLibrary.h"
#include "ui/features/leaderboard/LeaderboardStates.h"
#include "ui/features/leaderboard/LeaderboardViews.h"

namespace BWK::Hollowmere::UI::Code::Widgets {
namespace {

using ECS::Code::Leaderboard::LeaderboardRewardsDef;
using hm::sdk::BackendErrorCode;

using Skerrow::Globals::GlobalVariableBool;
using Skerrow::Globals::GlobalVariableInt;
using Skerrow::Globals::GlobalVariableString;
using Views::LeaderboardView;

constexpr float kBoardFrame = 1.0f / 60.0f;
// The start equals StartingDate in the config that StartBoard supplies, and the two must change
// together. Every server time in these tests is counted in days from it.
constexpr double kBoardStart = 1767225600, kBoardDay = 86400;  // seconds

// The game's texts that carry placeholders; other keys show as themselves.
void LocalizeBoardTexts() {
    // The callback is process-wide, so whoever installs it must call Localization::Reset
    // afterwards. A key without a text comes back unchanged, which lets tests compare a shown text
    // with Localize of its key.
    hm::ui::Localization::SetCallback([](const hm::ui::TextBuilder& key) -> std::string {
        if (key.Text() == "Challenge_Day_Remaining") return "<value> day";
        if (key.Text() == "Challenge_Days_Remaining") return "<value> days";
        if (key.Text() == "Leaderboard_Nickname_Requirements") return "Use <min> to <max> characters.";
        return key.Text();
    });
}

// ---- Looks and texts ----

struct EntryStub final : ILeaderboardEntryState {
    hm::sdk::LeaderboardEntry entry;
    bool local = false;
    const hm::sdk::LeaderboardEntry& LeaderboardEntry() const override { return entry; }
    // Differs from the name in the entry, so a test can tell which of the two the look has used.
    std::string DisplayName() const override { return "Rotgut"; }
    bool IsLocalPlayer() const override { return local; }
    std::string ChallengeId() const override { return "Complete_Levels"; }
};

TEST(LeaderboardEntryLook, ThePlaceChoosesTheBackgroundMedalAndTexts) {
    // The shown place is the position plus one. Places 1 to 3 take the podium looks, and the
    // others alternate by the shown number, so position 3 is place 4 and Even. The local player
    // gets the Player background below the podium and the name from DisplayName rather than from
    // the entry. A score of 0 shows a dash for the place.
    const struct {
        int position;  // 0-based, as the back end counts
        int score;
        bool local;
        const char *name, *shownPosition, *shownScore, *background, *medal;
    } cases[] = {
        {0, 40, false, "Ashwick", "1", "40", "Top1", "Top1"},
        {1, 30, true, "Rotgut", "2", "30", "Top2", "Top2"},  // the podium wins over the player's own look
        {2, 20, false, "Ashwick", "3", "20", "Top3", "Top3"},
        {3, 10, false, "Ashwick", "4", "10", "Even", "Plain"},
        {4, 9, false, "Ashwick", "5", "9", "Odd", "Plain"},
        {6, 7, true, "Rotgut", "7", "7", "Player", "Plain"},
        {9, 0, true, "Rotgut", "-", "0", "Player", "Plain"},  // nothing scored yet
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        EntryStub stub;
        stub.entry = {.playerId = "x", .displayName = "Ashwick", .position = c.position, .statValue = c.score};
        stub.local = c.local;
        const LeaderboardEntryLook look = LeaderboardEntryLook::Of(stub);
        EXPECT_EQ(look.name, c.name);
        EXPECT_EQ(look.position, c.shownPosition);
        EXPECT_EQ(look.score, c.shownScore);
        EXPECT_EQ(look.background, c.background);
        EXPECT_EQ(look.medal, c.medal);
    }
}

TEST(LeaderboardEntryLook, AnOtherPlayersNameCarriesNoMarkup) {
    EntryStub stub;
    stub.entry = {.playerId = "x", .displayName = "<color=#FF0000>Red", .position = 4, .statValue = 3};
    // Only the opening bracket changes, to U+2039. Without it the text no longer starts a tag, and
    // the rest of the name stays as typed.
    EXPECT_EQ(LeaderboardEntryLook::Of(stub).name, "\u2039color=#FF0000>Red");
}

TEST(LeaderboardView, TheTimerShowsDaysThenTheClock) {
    using std::chrono::hours, std::chrono::minutes, std::chrono::seconds;
    LocalizeBoardTexts();
    // Brings the different chrono units to the one type that FormatTimer takes.
    const auto span = [](auto d) { return std::chrono::duration_cast<LeaderboardInitializer::TimeSpan>(d); };
    const std::string day = hm::ui::Localization::Localize("Challenge_Day_Remaining");
    const std::string days = hm::ui::Localization::Localize("Challenge_Days_Remaining");
    // Replaces the 7 characters of the placeholder. The text must contain it, since replace throws
    // std::out_of_range when find comes back empty-handed.
    const auto with = [](std::string text, const char* value) { return text.replace(text.find("<value>"), 7, value); };
    // While time is left, that span is shown. At zero or below, the label and the span switch to
    // the next start. Whole days are split off first: 27:04:05 is 1 day and 03:04:05, and 49 hours
    // are 2 days and 01:00:00. Under one day the day part is left out altogether.
    const struct {
        LeaderboardInitializer::TimeSpan left, next;
        const char* label;
        std::string text;
    } cases[] = {
        {span(hours(27) + minutes(4) + seconds(5)), span(hours(80)), "Challenge_Remaining_Time", with(day, "1") + " 03:04:05"},
        {span(hours(3) + minutes(4) + seconds(5)), span(hours(80)), "Challenge_Remaining_Time", "03:04:05"},
        {span(hours(49)), span(hours(97)), "Challenge_Remaining_Time", with(days, "2") + " 01:00:00"},
        {span(-hours(5)), span(hours(19) + seconds(1)), "Challenge_Next_Starts_In", "19:00:01"},
        {span(seconds(0)), span(hours(48)), "Challenge_Next_Starts_In", with(days, "2") + " 00:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const LeaderboardView::TimerText timer = LeaderboardView::FormatTimer(c.left, c.next);
        EXPECT_EQ(timer.labelKey, c.label);
        EXPECT_EQ(timer.text, c.text);
    }
    // A plain TEST has no TearDown, so the shared callback is removed here.
    hm::ui::Localization::Reset();
}

TEST(DisplayNameRules, NamesAreCheckedForLengthCharactersAndBannedWords) {
    const std::vector<std::string> banned = {"bad", "grim"};
    using V = DisplayNameRules::Verdict;
    // Lengths from 3 to 9 pass: Rotgut_99 has 9 characters and Rotgut_990 has 10. Length is judged
    // before characters, so semi;colon, with 10, fails on its length and not on the semicolon.
    // Banned words match in any letter case and anywhere inside the name, as in XBaDy, but ba.d
    // passes because the dot is allowed and splits the word.
    const struct {
        const char* name;
        V verdict;
    } cases[] = {
        {"ab", V::Length},          {"abc", V::Ok},           {"Rotgut_99", V::Ok},       {"Rotgut_990", V::Length},
        {"", V::Length},            {"XBaDy", V::Banned},     {"GRIMe", V::Banned},       {"ba.d", V::Ok},
        {"a<b>c", V::Characters},   {"two words", V::Characters}, {"semi;colon", V::Length}, {"it's", V::Characters},
        {"Drop'--", V::Characters}, {"\xC3\xA9l\xC3\xA9ve", V::Characters}, {"a\tb", V::Characters},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DisplayNameRules::Check(c.name, banned), c.verdict);
    }
    EXPECT_EQ(DisplayNameRules::Check("Rotgut", {""}), V::Banned) << "an empty banned word rejects every name";
    // Lengths are counted in UTF-16 units: a surrogate pair for the first character and one unit
    // for the z.
    EXPECT_EQ(DisplayNameRules::Utf16Length("\xF0\x9F\x92\x80z"), 3u) << "a character beyond U+FFFF counts two";
    // A single entry that is not a string makes the whole list fail; it is not skipped.
    EXPECT_THROW(DisplayNameRules::ParseBannedWords(R"(["ok", 3])"), hm::core::FormatException);
    EXPECT_EQ(DisplayNameRules::ParseBannedWords(R"(["ok", "no"])").size(), 2u);
}

// ---- The screens over a board ----

class LeaderboardScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The source reports milliseconds, hence the factor of 1000. Two days in, the five-day
        // challenge is still running.
        ECS::Code::DateTimeUtils::SetServerTimeSource([] { return (kBoardStart + 2 * kBoardDay) * 1000.0; });
        hm::ui::StateProvider::Reset();
        LocalizeBoardTexts();
        // Seven rivals with scores 70 ... 10 and one who scored nothing; the player last.
        for (int i = 0; i < 8; ++i) {
            // The back end acts for whoever logged in last, so the name and the score that follow
            // belong to this rival.
            Login("rival" + std::to_string(i));
            backend.UpdateDisplayName("Rival" + std::to_string(i), [](const std::string&) {}, [](const auto&) { FAIL(); });
            if (i < 7)
                backend.UpdatePlayerStatistics({{.statisticName = "LEADERBOARD_LOW", .value = 70 - 10 * i}}, [] {}, [](const auto&) { FAIL(); });
        }
        // Logging in last makes the player the current account, so a plain Post in a test is the
        // player's score.
        Login("me");
        // The login callback has already filled lastId, because the fake back end answers within
        // the call. The screens find the player's own rows by this id.
        playerId.SetValue(lastId);
        displayName.SetValue("Rotgut");
        backend.UpdateDisplayName("Rotgut", [](const std::string&) {}, [](const auto&) {});
    }
    void TearDown() override {
        // The screens go first, with one frame to unmount them, while the board and the
        // registrations they use are still there. The process-wide state is reset only after that.
        app.Dispose();
        ui.Frame(kBoardFrame);
        hm::ui::StateProvider::Reset();
        hm::tasks::Scheduler::ResetForTests();
        hm::ui::Localization::Reset();
        ECS::Code::DateTimeUtils::SetServerTimeSource({});
    }
    void Login(const std::string& id) {
        // Keeps the id the back end gave, which need not be the login name. A refused login fails
        // the test at once.
        backend.Login(hm::sdk::LoginKind::CustomId, id, true, {}, [this](const hm::sdk::LoginResult& r) { lastId = r.playerId; },
                      [](const auto&) { FAIL(); });
    }
    // Posts for the account logged in at the moment, so a test that posts for others must log the
    // player in again.
    void Post(int value, std::uint32_t version = 0) {
        backend.UpdatePlayerStatistics({{.statisticName = "LEADERBOARD_LOW", .value = value, .version = version}}, [] {}, [](const auto&) { FAIL(); });
    }
    // Works like an app restart: a new initializer over the same saved variables and the same back
    // end. Tests call it again after posting a score or moving the clock, so that the board is
    // read afresh. The old initializer is destroyed by this, so references from an earlier call
    // must not be used any more.
    LeaderboardInitializer& StartBoard() {
        LeaderboardInitializer::Setup setup;
        setup.trackers.completeLevelsChallengeSystem = &completeLevels;
        setup.currentPlayerLevel = &level;
        setup.lastPlayedLeaderboardTier = &tier;
        setup.lastPlayedLeaderboardVersion = &version;
        setup.currentChallengeScore = &score;
        setup.wasChallengeRewardClaimed = &claimed;
        setup.kestavoDisplayName = &displayName;
        setup.kestavoPlayerId = &playerId;
        setup.leaderboardScoreUpdatedEvent = &scoreUpdated;
        // The lists in a row run in parallel: entry i of dropType, itemKey and both amounts
        // describes one drop. In this data hard_currency carries its number in intAmount and
        // currency in bigDoubleAmount. A row holds from its position up to the next one, so place
        // 5 gets the rewards of Low_2, and from place 11 on there are none.
        setup.rewardRows = [] {
            const auto gems = [](int n) { return Skerrow::Numeric::BigDouble(n); };
            return std::vector<LeaderboardRewardsDef>{
                {.key = "Low_1", .position = 1, .dropType = {"hard_currency", "hard_currency", "currency"},
                 .itemKey = {"Gems", "Key_Wood_Chest", "Brains"}, .bigDoubleAmount = {gems(0), gems(0), gems(900)}, .intAmount = {50, 1, 0}},
                {.key = "Low_2", .position = 2, .dropType = {"hard_currency", "currency"}, .itemKey = {"Gems", "Brains"},
                 .bigDoubleAmount = {gems(0), gems(600)}, .intAmount = {30, 0}},
                {.key = "Low_11", .position = 11, .dropType = {}, .itemKey = {}, .bigDoubleAmount = {}, .intAmount = {}},
            };
        };
        // Five days of play and two of break make a seven-day cycle. Day 5.5 and day 6 therefore
        // fall in the break, when a finished challenge can be claimed.
        setup.configSource = [] {
            return R"({"StartingDate": 1767225600, "ChallengeDuration": 5, "BreakDays": 2, "Challenges": [{"Id": "Complete_Levels"}]})";
        };
        setup.backend = &backend;
        // Runs the callback at once, so the board has its server time without any frame being run.
        setup.whenServerTimeReady = [](std::function<void()> ready) { ready(); };
        board = std::make_unique<LeaderboardInitializer>(std::move(setup));
        board->OnAwake();
        // The states are registered only on the first start. Their factories look up board when
        // they run, so a widget opened later gets the newest initializer.
        if (!registered) RegisterStates();
        registered = true;
        return *board;
    }
    void RegisterStates() {
        using hm::ui::StateProvider;
        using hm::ui::ViewReference;
        // The view type appears only as a template parameter and cannot be deduced from the
        // arguments, so the calls below have to spell out operator() with the type.
        const auto view = [this]<class TView>(const char* name) { return ViewReference::Of<TView>(views.Get(name)); };
        const ViewReference screenView = view.operator()<LeaderboardView>("LeaderboardView");
        const ViewReference entryView = view.operator()<Views::LeaderboardEntryView>("LeaderboardEntryView");
        const ViewReference rowView = view.operator()<Views::LeaderboardRewardsRowView>("LeaderboardRewardsRowView");
        const ViewReference currencyView = view.operator()<Views::LeaderboardCurrencyRewardView>("LeaderboardCurrencyRewardView");
        const ViewReference resultsView = view.operator()<Views::LeaderboardResultsView>("LeaderboardResultsView");
        const ViewReference inputView = view.operator()<Views::DisplayNameInputView>("DisplayNameInputView");
        // The results popup is not opened from here. showResults only counts, so a test can check
        // when the screen asks for it.
        StateProvider::Register<LeaderboardWidget>([this, screenView] {
            return std::make_unique<LeaderboardState>(screenView, LeaderboardState::Setup{.leaderboard = board.get(), .kestavoPlayerId = &playerId,
                                                                                           .kestavoDisplayName = &displayName,
                                                                                           .showResults = [this] { ++resultsOpened; }});
        });
        StateProvider::Register<LeaderboardEntryWidget>([entryView] { return std::make_unique<LeaderboardEntryState>(entryView); });
        StateProvider::Register<LeaderboardRewardsRowWidget>([this, rowView] { return std::make_unique<LeaderboardRewardsRowState>(rowView, *board); });
        StateProvider::Register<LeaderboardCurrencyRewardWidget>([currencyView] { return std::make_unique<LeaderboardCurrencyRewardState>(currencyView); });
        // Claimed drops are collected in shown, one list for each call, in place of the reveal
        // flow.
        StateProvider::Register<LeaderboardResultsWidget>([this, resultsView] {
            return std::make_unique<LeaderboardResultsState>(
                resultsView, LeaderboardResultsState::Setup{.leaderboard = board.get(), .showEventDrops = [this](std::vector<Velloran::DropSystem::Drop> d) {
                                                                 shown.push_back(std::move(d));
                                                             }});
        });
        // Counts each request before passing it on, which lets a test prove that a name refused
        // locally was never sent.
        StateProvider::Register<DisplayNameInputWidget>([this, inputView] {
            return std::make_unique<DisplayNameInputState>(
                inputView, DisplayNameInputState::Setup{.kestavoDisplayName = &displayName,
                                                        .bannedWordsSource = [] { return std::string(R"(["bad"])"); },
                                                        .updateDisplayName = [this](const std::string& name, auto onSuccess, auto onError) {
                                                            ++nameRequests;
                                                            backend.UpdateDisplayName(name, std::move(onSuccess), std::move(onError));
                                                        }});
        });
    }
    template <class TWidget>
    std::shared_ptr<TWidget> Open(std::shared_ptr<TWidget> widget) {
        // Mounted on the fixture's lifetime, so a widget stays up until TearDown even after its
        // OnClose has run.
        ui.Panel().RunApp(widget, app.Lifetime());
        ui.Frame(kBoardFrame);
        ui.Frame(kBoardFrame);
        return widget;
    }
    // The state the topmost view of a template shows.
    template <class TState>
    TState* ShownState(const char* templateName) const {
        // Gives null when the view is not on screen or its state has another type, so tests assert
        // on it first. The backend records the state as const, and the cast lets tests call
        // methods that change it, such as ClaimRewards and Submit. The pointer is borrowed and
        // ends with the mounted widget.
        const std::optional<hm::ui::RecordedView> view = screen.FindView(templateName);
        return view ? dynamic_cast<TState*>(const_cast<hm::ui::State*>(view->state)) : nullptr;
    }
    // The entry rows shown, in list order, by their display names.
    std::vector<std::string> RowNames() const {
        // Hidden rows are skipped, so this is what a player would see, with any markup already
        // removed from the names.
        std::vector<std::string> names;
        for (const auto& view : screen.Views())
            if (view.templateName == "LeaderboardEntryView" && view.shown) names.push_back(view.Node("name")->plainText);
        return names;
    }

    // The board's setup holds pointers to this back end and to the variables below, so they are
    // declared before board and outlive it.
    hm::sdk::FakeGameBackend backend;
    std::string lastId;
    GlobalVariableInt level{{.name = "Level", .customKey = ""}};
    GlobalVariableString tier{{.name = "Tier", .customKey = ""}};
    GlobalVariableInt version{{.name = "Version", .customKey = ""}};
    GlobalVariableInt score{{.name = "Score", .customKey = ""}};
    GlobalVariableBool claimed{{.name = "Claimed", .customKey = ""}};
    GlobalVariableString displayName{{.name = "DisplayName", .customKey = ""}};
    GlobalVariableString playerId{{.name = "PlayerId", .customKey = ""}};
    ECS::Code::Leaderboard::LeaderboardScoreUpdatedEvent scoreUpdated{"ScoreUpdated"};
    ECS::Code::LevelMap::LevelCompletedEvent levelCompleted{"LevelCompleted"};
    ECS::Code::Leaderboard::CompleteLevelsChallengeSystem completeLevels{&levelCompleted};
    std::unique_ptr<LeaderboardInitializer> board;
    // One entry for each time a claim hands over drops. It stays empty when a result has no
    // rewards.
    std::vector<std::vector<Velloran::DropSystem::Drop>> shown;
    int resultsOpened = 0, nameRequests = 0;
    // Keeps a second StartBoard from registering the same states again.
    bool registered = false;
    hm::ui::TemplateLibrary views = hm::ui::TemplateLibrary::FromFolder(HM_ASSETS_DIR "/views");
    hm::ui::UiRuntime ui;
    hm::ui::RecordingBackend screen{ui};
    hm::reactive::LifetimeController app;
};

TEST_F(LeaderboardScreenTest, RanksScoredPlayersWithAGapAfterThePodiumAndPinsThePlayer) {
    StartBoard();
    // 35 falls between Rival3 with 40 and Rival4 with 30, which is position 4 counted from 0.
    Post(35);  // the player: fourth
    board->CurrentLeaderboard.clear();
    // The second start loads the board again, now with the player's score in it.
    LeaderboardInitializer& lb = StartBoard();
    auto page = std::make_shared<LeaderboardWidget>();
    int closes = 0;
    page->OnClose = [&closes] { ++closes; };
    Open(page);
    ASSERT_TRUE(screen.Shows("LeaderboardView"));
    // Rival7 never scored: left out. The pinned row repeats the player's own.
    const std::vector<std::string> expected = {"Rival0", "Rival1", "Rival2", "Rival3", "Rotgut", "Rival4", "Rival5", "Rival6", "Rotgut"};
    EXPECT_EQ(RowNames(), expected);
    auto* state = ShownState<LeaderboardState>("LeaderboardView");
    ASSERT_NE(state, nullptr);
    // The list is built directly because its spacers are not entry rows and RowNames cannot show
    // them.
    const hm::ui::WidgetPtr list = state->BuildList();
    const auto* grid = dynamic_cast<const hm::ui::ScrollGrid*>(list.get());
    ASSERT_NE(grid, nullptr);
    // Eleven children: a spacer at index 0, the podium at 1 to 3, the gap at 4, the other five
    // rows at 5 to 9 and a spacer at 10. The pinned copy of the player's row lies outside this
    // list, which is why RowNames has nine names for eight rows.
    ASSERT_EQ(grid->Settings().children.size(), 1u + 8u + 1u + 1u);  // spacers around 8 rows and after the third
    EXPECT_NE(dynamic_cast<const hm::ui::Container*>(grid->Settings().children[4].get()), nullptr);
    EXPECT_EQ(screen.Text("LeaderboardView", "challengeName"), hm::ui::Localization::Localize("Challenge_Complete_Levels_Name"));
    EXPECT_EQ(lb.PlayerEntryInCurrentLeaderboard->position, 4);
    EXPECT_EQ(resultsOpened, 0);
    EXPECT_TRUE(screen.Click("LeaderboardView", "closeButton"));
    EXPECT_EQ(closes, 1);
}

TEST_F(LeaderboardScreenTest, TheRewardsPanelListsEveryThresholdAndFlipsBack) {
    StartBoard();
    Open(std::make_shared<LeaderboardWidget>());
    EXPECT_FALSE(screen.Shows("LeaderboardRewardsRowView"));
    // The same button opens the panel and, on the second click, returns to the board.
    ASSERT_TRUE(screen.Click("LeaderboardView", "rewardsButton"));
    ui.Frame(kBoardFrame);
    int rows = 0;
    for (const auto& view : screen.Views())
        if (view.templateName == "LeaderboardRewardsRowView" && view.shown) ++rows;
    // One row for each entry of rewardRows. The row for place 11 is listed too, although it holds
    // no drops.
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(screen.Text("LeaderboardView", "title"), hm::ui::Localization::Localize("Leaderboard_Rewards_Title"));
    ASSERT_TRUE(screen.Click("LeaderboardView", "rewardsButton"));
    ui.Frame(kBoardFrame);
    EXPECT_FALSE(screen.Shows("LeaderboardRewardsRowView"));
}

TEST_F(LeaderboardScreenTest, ARewardRowSplitsChestsFromCurrencies) {
    LeaderboardInitializer& lb = StartBoard();
    // First place has all three kinds of entry: gems, a chest key and Brains.
    auto first = std::make_shared<LeaderboardRewardsRowWidget>(1);
    Open(first);
    const auto* row = ShownState<LeaderboardRewardsRowState>("LeaderboardRewardsRowView");
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->ChestDrops().size(), 1u);
    // The chest key has the same drop type as the gems, hard_currency, so the split must go by the
    // item key and not by the type.
    EXPECT_EQ(row->ChestDrops()[0].ItemKey(), "Key_Wood_Chest");
    EXPECT_EQ(row->CurrencyDrops().size(), 2u);
    EXPECT_TRUE(screen.FindView("LeaderboardRewardsRowView")->Node("Key_Wood_Chest")->shown);
    EXPECT_FALSE(screen.FindView("LeaderboardRewardsRowView")->Node("Key_Gold_Chest")->shown);
    EXPECT_NE(dynamic_cast<const hm::ui::Column*>(row->BuildRewards().get()), nullptr) << "with a chest: two to a line";
    // No reward row names place 5, so it falls back to the one for place 2, with its two drops.
    EXPECT_EQ(lb.GetRewardDrops(5).size(), 2u);
}

TEST_F(LeaderboardScreenTest, TheScreenOpensTheResultsWhenARewardWaitsAndItIsClaimedOnce) {
    StartBoard();
    // 65 lies between the two best rivals, with 70 and 60.
    Post(65);  // second place
    // Half a day into the break: the challenge is over and the next one has not begun. The clock
    // is moved before the restart, so the new board finds a finished challenge.
    ECS::Code::DateTimeUtils::SetServerTimeSource([] { return (kBoardStart + 5.5 * kBoardDay) * 1000.0; });
    LeaderboardInitializer& lb = StartBoard();
    ASSERT_TRUE(lb.IsThereAnyPendingReward());
    Open(std::make_shared<LeaderboardWidget>());
    hm::tasks::FrameTime time;
    // 17 frames are 0.283 s, just short of the 0.3 s wait. Only the scheduler is advanced, since
    // that is what the wait runs on.
    for (int i = 0; i < 17; ++i) {
        time = {.frameCount = i + 1, .deltaTime = kBoardFrame, .unscaledDeltaTime = kBoardFrame, .time = (i + 1) * kBoardFrame};
        hm::tasks::Scheduler::Update(time);
    }
    EXPECT_EQ(resultsOpened, 0) << "0.3 s have not passed";
    // Three more frames bring the time to 0.333 s, past the wait, and the screen must have asked
    // for the results exactly once.
    for (int i = 17; i < 20; ++i) {
        time = {.frameCount = i + 1, .deltaTime = kBoardFrame, .unscaledDeltaTime = kBoardFrame, .time = (i + 1) * kBoardFrame};
        hm::tasks::Scheduler::Update(time);
    }
    EXPECT_EQ(resultsOpened, 1);

    int closes = 0;
    // The screen's request was only counted, so the test opens the popup itself.
    auto popup = std::make_shared<LeaderboardResultsWidget>();
    popup->OnClose = [&closes] { ++closes; };
    Open(popup);
    auto* results = ShownState<LeaderboardResultsState>("LeaderboardResultsView");
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(results->ResultPosition(), 2);
    ASSERT_TRUE(screen.Click("LeaderboardResultsView", "claimButton"));
    // The state is still alive because OnClose here only counts and leaves the popup mounted. The
    // second claim must neither close again nor hand over the drops again.
    results->ClaimRewards();  // a second tap
    EXPECT_EQ(closes, 1);
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_EQ(shown[0].size(), 2u);
    // 30 gems are the first drop of the row for second place.
    EXPECT_EQ(shown[0][0].IntAmount(), 30);
    EXPECT_TRUE(claimed.Value());
    EXPECT_FALSE(lb.IsThereAnyPendingReward());
}

TEST_F(LeaderboardScreenTest, AResultWithoutRewardsIsOnlyMarkedClaimed) {
    // The scores 500 to 511 beat every other one. With the seven scoring rivals, 19 players are
    // ahead of the player's 5 points.
    for (int i = 0; i < 12; ++i) {  // twelve more rivals ahead: the player ends 20th
        Login("late" + std::to_string(i));
        Post(500 + i);
    }
    // The loop has left the last rival logged in, and without this the score of 5 would go to that
    // account.
    Login("me");
    StartBoard();
    Post(5);
    // Day 6 is inside the break, so the result is final and waits to be claimed.
    ECS::Code::DateTimeUtils::SetServerTimeSource([] { return (kBoardStart + 6 * kBoardDay) * 1000.0; });
    LeaderboardInitializer& lb = StartBoard();
    ASSERT_TRUE(lb.IsThereAnyPendingReward());
    // Place 20 is past the row for place 11, whose lists are empty.
    EXPECT_EQ(lb.GetResultPosition(), 20);
    Open(std::make_shared<LeaderboardResultsWidget>());
    ASSERT_TRUE(screen.Click("LeaderboardResultsView", "claimButton"));
    // No drops means the reveal is not called at all, rather than called with an empty list. The
    // claimed flag is still set.
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(claimed.Value());
}

TEST_F(LeaderboardScreenTest, TheNameInputChecksLocallyThenStoresTheBackEndsName) {
    StartBoard();
    // Emptied so that the check at the end can only pass if the accepted name was really stored.
    displayName.SetValue("");
    std::vector<std::string> order;
    auto popup = std::make_shared<DisplayNameInputWidget>();
    // Both callbacks write to one list, because the order in which they run is checked as well.
    popup->OnClose = [&order] { order.push_back("close"); };
    popup->OnSuccess = [&order] { order.push_back("success"); };
    Open(popup);
    auto* input = ShownState<DisplayNameInputState>("DisplayNameInputView");
    ASSERT_NE(input, nullptr);
    std::string error;
    int successes = 0;
    const auto submit = [&](const std::string& name) {
        // Cleared before each try, so the message of an earlier refusal cannot satisfy a later
        // check.
        error.clear();
        input->Submit(name, [&successes] { ++successes; }, [&error](const std::string& message) { error = message; });
    };
    // Too short by one. The message must carry the limits 3 and 9 in place of its placeholders.
    submit("ab");
    EXPECT_NE(error.find('3'), std::string::npos);
    EXPECT_NE(error.find('9'), std::string::npos);
    EXPECT_EQ(error.find("<min>"), std::string::npos);
    // Five letters, so it passes the length check and is refused for the banned word inside it.
    submit("XBaDy");
    EXPECT_EQ(error, hm::ui::Localization::Localize("Leaderboard_Nickname_Banned"));
    // SetUp gave this name to another account. It passes every local rule, so it is the first name
    // to reach the back end, which refuses it.
    submit("Rival1");  // a rival has it
    EXPECT_EQ(error, hm::ui::Localization::Localize("Leaderboard_Nickname_Taken"));
    EXPECT_EQ(nameRequests, 1) << "names refused locally never reach the back end";
    EXPECT_TRUE(order.empty());
    // The view: an error shows in the status line.
    ASSERT_TRUE(screen.SubmitText("nameInput", "a<b"));
    ui.Frame(kBoardFrame);
    EXPECT_TRUE(screen.FindView("DisplayNameInputView")->Node("status")->shown);
    // The back end already holds this name for the player's own account, and that does not count
    // as taken.
    submit("Rotgut");
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(displayName.Value(), "Rotgut");
    // The popup closes before it reports success, so whatever OnSuccess opens does not appear
    // under it.
    EXPECT_EQ(order, (std::vector<std::string>{"close", "success"}));
}

TEST(DisplayNameInputState, TheBackEndsErrorCodeChoosesTheMessage) {
    // Both codes for an unavailable name share one message, a profane name gets the banned text,
    // and the other two codes listed get the general error.
    const struct {
        BackendErrorCode code;
        const char* key;
    } cases[] = {{BackendErrorCode::UsernameNotAvailable, "Leaderboard_Nickname_Taken"},
                 {BackendErrorCode::NameNotAvailable, "Leaderboard_Nickname_Taken"},
                 {BackendErrorCode::ProfaneDisplayName, "Leaderboard_Nickname_Banned"},
                 {BackendErrorCode::InvalidParams, "Leaderboard_Nickname_Error"},
                 {BackendErrorCode::InternalError, "Leaderboard_Nickname_Error"}};
    // The keys are C strings, so their contents are compared and not their addresses.
    for (const auto& c : cases) EXPECT_STREQ(DisplayNameInputState::ErrorKey(c.code), c.key);
}

}  // namespace
}  // namespace BWK::Hollowmere::UI::Code::Widgets
