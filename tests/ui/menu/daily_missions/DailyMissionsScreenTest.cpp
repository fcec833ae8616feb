// The daily missions popup on the game's templates over an initializer built in code: its list,
// the rewards by place, claiming once, the streak reward, and the time, description and streak
// texts.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "meta/economy/HardCurrencyDropDefinition.h"
#include "meta/missions/DailyMissionsInitializer.h"
#include "meta/missions/DailyMissionsTrackers.h"
#include "platform/ui/backends/RecordingBackend.h"
#include "platform/ui/core/StateProvider.h"
#include "platform/ui/core/UiRuntime.h"
#include "platform/ui/core/ViewPanel.h"
#include "platform/ui/views/TemplateLibrary.h"
#include "tests/meta/economy/GemsKit.h"
#include "ui/app/drops/builders/CurrencyDropBuilders.h"
#include "ui/menu/daily_missions/DailyMissionsStates.h"
#include "ui/menu/daily_missions/DailyMissionsViews.h"

namespace BWK::Hollowmere::UI::Code::Widgets {
namespace {

using ECS::Code::DailyMissions::DailyMissionStatus;
using Skerrow::Globals::BaseGlobalEvent;
using Skerrow::Globals::GlobalVariableInt;
using Views::DailyMissionsStreakView;
using Views::DailyMissionsTaskView;
using Views::DailyMissionsTimeLeftView;
using Views::DailyMissionsView;

constexpr float kMissionsFrame = 1.0f / 60.0f;        // seconds
constexpr double kMissionsNoon = 1767268800;          // 2026-01-01 12:00 UTC, day 0 of the schedule

// Builds a reward of the given amount for one currency key. The fixture uses it for the three
// place rewards and the streak reward.
std::shared_ptr<ECS::Code::Currencies::HardCurrencyDropDefinition> MissionReward(std::string key, std::int32_t amount) {
    auto definition = std::make_shared<ECS::Code::Currencies::HardCurrencyDropDefinition>();
    definition->hardCurrencyKey = std::move(key);
    definition->amount = amount;
    return definition;
}

// Wires the missions logic, its event systems, the currencies and the drop controller to a
// recorded UI. SetUp registers a factory for each widget's state; Open mounts the popup, whose
// states come from those factories; WinLevel drives a mission forward through its event. The tests
// then press buttons or call a row's state, and compare balances, statuses, saves and the drops
// handed over for showing.
class DailyMissionsScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The source gives milliseconds while the constant is in seconds, hence the factor of
        // 1000.
        ECS::Code::DateTimeUtils::SetServerTimeSource([] { return kMissionsNoon * 1000.0; });
        // The provider is shared by the whole process, so it starts empty here and is emptied
        // again in TearDown.
        hm::ui::StateProvider::Reset();
        // The rewards in this fixture are all hard currency drops, so this one builder covers
        // them.
        controller.RegisterBuilder(std::make_shared<DropBuilders::HardCurrencyDropBuilder>());
        // Each mission slot ties one progress variable to one status variable through raw
        // pointers; the fixture keeps ownership of all of them.
        for (int i = 0; i < 3; ++i) {
            progress[i] = std::make_unique<GlobalVariableInt>(GlobalVariableInt::Setup{.name = "P" + std::to_string(i), .customKey = ""});
            status[i] = std::make_unique<GlobalVariableInt>(GlobalVariableInt::Setup{.name = "S" + std::to_string(i), .customKey = ""});
            slots[i] = std::make_unique<DailyMissionStatus>(progress[i].get(), status[i].get());
        }
        DailyMissionsInitializer::Setup setup;
        setup.trackers.completeLevelSystem = &completeLevel;
        setup.trackers.collectBloodSystem = &collectBlood;
        setup.trackers.openChestSystem = &openChest;
        setup.missionsStatus = {slots[0].get(), slots[1].get(), slots[2].get()};
        setup.currentLevel = &level;
        setup.currentStreak = &streak;
        setup.lastPlayedDay = &lastDay;
        // Three missions with targets 1, 50 and 1. The schedule starts 43200 seconds before the
        // fixed time, which is 12 hours, so the tests run in the middle of its first day.
        setup.configSource = [] {
            return R"({"StartingDate": 1767225600, "Missions_Easy": [{"Mission_1": {"Id": "Complete_Level", "Value": 1},
                       "Mission_2": {"Id": "Collect_Blood", "Value": 50}, "Mission_3": {"Id": "Chest_Open", "Value": 1}}]})";
        };
        missions = std::make_unique<DailyMissionsInitializer>(std::move(setup));
        // This runs before a test body starts, so a streak or status that a test sets by hand is
        // written over the result of this call.
        missions->OnAwake();

        const auto screenView = hm::ui::ViewReference::Of<DailyMissionsView>(views.Get(DailyMissionsView::kTemplateName));
        const auto rowView = hm::ui::ViewReference::Of<DailyMissionsTaskView>(views.Get(DailyMissionsTaskView::kTemplateName));
        const auto timerView = hm::ui::ViewReference::Of<DailyMissionsTimeLeftView>(views.Get(DailyMissionsTimeLeftView::kTemplateName));
        const auto streakView = hm::ui::ViewReference::Of<DailyMissionsStreakView>(views.Get(DailyMissionsStreakView::kTemplateName));
        // Needs missions to exist already, as it stores the raw pointer. The rows share this one
        // setup: a save is merely counted, and drops meant for showing are kept in shown instead
        // of being displayed.
        rowSetup = {.missions = missions.get(),
                    .hardCurrencies = &gemsKit.Model(),
                    .dropController = &controller,
                    .brainsKeyDrop = brainsKey.get(),
                    .bloodKeyDrop = bloodKey.get(),
                    .bonesKeyDrop = bonesKey.get(),
                    .streakDrop = streakChest.get(),
                    .showEventDrops = [this](std::vector<Velloran::DropSystem::Drop> drops) { shown.push_back(std::move(drops)); },
                    .save = [this] { ++saves; }};
        // The factories take the view reference by value, because the local goes away with SetUp,
        // but reach the missions through the fixture. They must therefore be removed before the
        // fixture is destroyed.
        hm::ui::StateProvider::Register<DailyMissionsWidget>(
            [this, screenView] { return std::make_unique<DailyMissionsState>(screenView, *missions); });
        hm::ui::StateProvider::Register<DailyMissionsTaskWidget>(
            [this, rowView] { return std::make_unique<DailyMissionsTaskState>(rowView, rowSetup); });
        hm::ui::StateProvider::Register<DailyMissionsTimeLeftWidget>(
            [this, timerView] { return std::make_unique<DailyMissionsTimeLeftState>(timerView, *missions); });
        hm::ui::StateProvider::Register<DailyMissionsStreakWidget>(
            [this, streakView] { return std::make_unique<DailyMissionsStreakState>(streakView, *missions); });
    }
    // The popup is disposed and one more frame drawn while the factories and the fixed time are
    // still in place; after that both are taken away, so the next test does not inherit them.
    void TearDown() override {
        app.Dispose();
        ui.Frame(kMissionsFrame);
        hm::ui::StateProvider::Reset();
        ECS::Code::DateTimeUtils::SetServerTimeSource({});
    }

    // Draws two frames after mounting, so a test can read the rows as soon as this returns. Values
    // that should be there when the popup opens have to be set before the call.
    void Open() {
        auto popup = std::make_shared<DailyMissionsWidget>();
        popup->OnClose = [this] { ++closes; };
        ui.Panel().RunApp(popup, app.Lifetime());
        ui.Frame(kMissionsFrame);
        ui.Frame(kMissionsFrame);
    }
    // Plays one frame of game logic in order: the event is published, the system updates while it
    // is pending, then the event's frame ends. One win is enough for Complete_Level, whose target
    // is 1. No UI frame is drawn, so a test that presses a button afterwards draws one itself.
    void WinLevel() {
        // The cast picks the Publish of the base event class, and the braces pass default
        // arguments.
        static_cast<BaseGlobalEvent<ECS::Code::LevelMap::LevelCompletedEventArgs>&>(levelCompleted).Publish({});
        completeLevel.OnUpdate(kMissionsFrame);
        levelCompleted.OnFrameEnd();
    }
    // The rows shown, in list order.
    std::vector<const DailyMissionsTaskState*> Rows() const {
        // Views with another state type fail the cast and are skipped. The pointers are borrowed
        // from the live screen, so a list should not be kept once the popup is disposed.
        std::vector<const DailyMissionsTaskState*> rows;
        for (const auto& view : screen.Views())
            if (const auto* row = dynamic_cast<const DailyMissionsTaskState*>(view.state); row && view.shown) rows.push_back(row);
        return rows;
    }
    // Returns the first view whose row has this mission id, or nullopt. Unlike Rows it does not
    // ask whether the view is shown.
    std::optional<hm::ui::RecordedView> RowView(const std::string& id) const {
        for (const auto& view : screen.Views())
            if (const auto* row = dynamic_cast<const DailyMissionsTaskState*>(view.state); row && row->Widget().TaskData.Id == id) return view;
        return std::nullopt;
    }
    // The rows share one template, so the press is aimed at the view of one row's state. False
    // means either that no shown row has the id or that the button could not be pressed.
    bool ClaimIn(const std::string& id) {
        for (const DailyMissionsTaskState* row : Rows())
            if (row->Widget().TaskData.Id == id) return screen.ClickInView(row, "claimButton");
        return false;
    }

    // Declaration order matters from here on: the systems keep pointers to the events, the slots
    // to their variables and the missions to all of these. Members are destroyed in reverse, so
    // each user goes before what it points to.
    ECS::Code::LevelMap::LevelCompletedEvent levelCompleted{"LevelCompletedEvent"};
    ECS::Code::Currencies::CurrencyAddEvent currencyAdd{"CurrencyAddEvent"};
    ECS::Code::Chests::OpenChestEvent openChestEvent{"OpenChestEvent"};
    ECS::Code::DailyMissions::DailyMissionsCompleteLevelSystem completeLevel{&levelCompleted};
    ECS::Code::DailyMissions::DailyMissionsCollectCurrencySystem collectBlood{&currencyAdd, "Blood"};
    ECS::Code::DailyMissions::DailyMissionsOpenChestSystem openChest{&openChestEvent, ""};
    std::array<std::unique_ptr<GlobalVariableInt>, 3> progress, status;
    std::array<std::unique_ptr<DailyMissionStatus>, 3> slots;
    GlobalVariableInt level{{.name = "Level", .customKey = ""}};
    GlobalVariableInt streak{{.name = "Streak", .customKey = ""}};
    // Starts at -1 because 0 would equal the schedule's first day, the one the tests run on.
    GlobalVariableInt lastDay{{.name = "LastDay", .customKey = "", .defaultValue = -1}};
    // The starting balance of 30 is the base of the later sums: 30 plus the first place's 5 gives
    // 35.
    GlobalVariableInt gems{{.name = "Gems", .customKey = "", .defaultValue = 30}};
    GlobalVariableInt woodKeys{{.name = "WoodKeys", .customKey = ""}};
    Skerrow::Globals::GlobalVariableString abVariant{{.name = "AbVariant", .customKey = ""}};
    // Lets the wooden chest key be paid like the gems, with its count in woodKeys.
    ECS::Code::testing::GemsKit gemsKit{gems, abVariant, {{"Key_Wood_Chest", &woodKeys}}};
    Velloran::DropSystem::DropController controller;
    // The amounts differ between places, so a row that shows the wrong place's reward is noticed.
    std::shared_ptr<ECS::Code::Currencies::HardCurrencyDropDefinition> brainsKey = MissionReward("Gems", 5), bloodKey = MissionReward("Gems", 10),
                                                                       bonesKey = MissionReward("Key_Wood_Chest", 1),
                                                                       streakChest = MissionReward("Gems", 30);
    std::unique_ptr<DailyMissionsInitializer> missions;
    DailyMissionsTaskState::Setup rowSetup;
    // One outer entry for each call of showEventDrops, holding the drops of that call.
    std::vector<std::vector<Velloran::DropSystem::Drop>> shown;
    int saves = 0, closes = 0;
    hm::ui::TemplateLibrary views = hm::ui::TemplateLibrary::FromFolder(HM_ASSETS_DIR "/views");
    hm::ui::UiRuntime ui;
    hm::ui::RecordingBackend screen{ui};
    hm::reactive::LifetimeController app;
};

// Rewards follow the place in the list and not the mission: first 5 gems, second 10 gems, third 1
// wooden chest key. The rows must also keep the order of the configuration.
TEST_F(DailyMissionsScreenTest, ListsTodaysMissionsWithTheRewardOfTheirPlace) {
    Open();
    ASSERT_TRUE(screen.Shows(DailyMissionsView::kTemplateName));
    EXPECT_TRUE(screen.Shows(DailyMissionsTimeLeftView::kTemplateName));
    EXPECT_TRUE(screen.Shows(DailyMissionsStreakView::kTemplateName));
    const std::vector<const DailyMissionsTaskState*> rows = Rows();
    ASSERT_EQ(rows.size(), 3u);
    const std::pair<const char*, const char*> expected[] = {{"Complete_Level", "5"}, {"Collect_Blood", "10"}, {"Chest_Open", "1"}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i]->Widget().TaskData.Id, expected[i].first);
        // The view is a copy held for the whole pass, since the nodes are read out of it.
        const auto view = RowView(expected[i].first);
        ASSERT_TRUE(view);
        EXPECT_EQ(view->Node("rewardAmount")->plainText, expected[i].second);
        EXPECT_TRUE(view->Node("inProgress")->shown);
        EXPECT_FALSE(view->Node("completed")->shown);
    }
    EXPECT_EQ(rows[0]->RewardStyle(), "Gems");
    EXPECT_EQ(rows[2]->RewardStyle(), "Key_Wood_Chest");
    // Places count from 0, so 3 is one past the last row, and it falls back to the last reward.
    EXPECT_EQ(rows[2]->DefinitionFor(3), bonesKey.get()) << "a fourth place gets the bones key too";
    // The mission day lasts 86400 seconds and 43200 have passed, which leaves 12 hours.
    EXPECT_EQ(screen.Text(DailyMissionsTimeLeftView::kTemplateName, "timeLeft"), "12:00:00");
    EXPECT_TRUE(screen.Click(DailyMissionsView::kTemplateName, "closeButton"));
    EXPECT_EQ(closes, 1);
}

// Walks one row through its three situations: in progress, completed and claimed. Only the middle
// one may pay, and both the balance and the save count have to show it.
TEST_F(DailyMissionsScreenTest, AClaimPaysTheRowsRewardOnceAndSaves) {
    Open();
    EXPECT_FALSE(screen.ClickInView(Rows()[0], "claimButton")) << "no claim button while in progress";
    // Calls the state past the missing button, to show that the state refuses by itself. The
    // recording hands out const states, hence the cast.
    const_cast<DailyMissionsTaskState*>(Rows()[0])->ClaimReward();
    EXPECT_EQ(gems.Value(), 30);
    EXPECT_EQ(saves, 0);
    WinLevel();
    ui.Frame(kMissionsFrame);  // the row renders again when its screen does; a claim renders it at once
    // The drop is built before the claim, here and in the streak test below.
    const_cast<DailyMissionsTaskState*>(Rows()[0])->BuildDrop();
    ASSERT_TRUE(ClaimIn("Complete_Level"));
    EXPECT_EQ(gems.Value(), 35);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(missions->GetStatus("Complete_Level"), DailyMissionsTaskStatus::Claimed);
    const auto view = RowView("Complete_Level");
    EXPECT_TRUE(view->Node("claimed")->shown);
    EXPECT_TRUE(view->Node("checkIcon")->shown);
    const_cast<DailyMissionsTaskState*>(Rows()[0])->ClaimReward();  // a second press
    EXPECT_EQ(gems.Value(), 35);
    EXPECT_EQ(saves, 1);
    // An ordinary reward goes straight to the balance. Nothing is handed over for showing, as the
    // other two missions are still open and the streak is not advanced.
    EXPECT_TRUE(shown.empty());
}

// Six days are done and two of today's three missions are already claimed, so this one claim
// finishes both the day and the week.
TEST_F(DailyMissionsScreenTest, TheClaimThatCompletesTheSeventhDayShowsTheStreakReward) {
    // Set before Open, so the popup is built with these values.
    streak.SetValue(6);
    status[1]->SetValue(static_cast<std::int32_t>(DailyMissionsTaskStatus::Claimed));
    status[2]->SetValue(static_cast<std::int32_t>(DailyMissionsTaskStatus::Claimed));
    Open();
    WinLevel();
    auto* row = const_cast<DailyMissionsTaskState*>(Rows()[0]);
    row->BuildDrop();
    row->ClaimReward();
    EXPECT_EQ(streak.Value(), 7);
    // The balance gains the row's 5 gems alone. The streak's 30 are handed over as a drop in the
    // checks that follow, otherwise the sum would be 65.
    EXPECT_EQ(gems.Value(), 35) << "the key reward first";
    // Both sizes are asserted before indexing: one call, with one drop in it.
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_EQ(shown[0].size(), 1u);
    EXPECT_EQ(shown[0][0].IntAmount(), 30);
    // Lets the streak view draw the new value before its checks are read.
    ui.Frame(kMissionsFrame);
    const auto checks = screen.FindView(DailyMissionsStreakView::kTemplateName);
    ASSERT_TRUE(checks);
    // Day 7 lights all of check0 to check6; the count must not wrap back to an empty row.
    for (int i = 0; i < 7; ++i) EXPECT_TRUE(checks->Node("check" + std::to_string(i))->isOn) << i;
}

// These helpers are static, so they are tested without a screen or the fixture.
TEST(DailyMissionsViews, TimeDescriptionAndStreakTexts) {
    using namespace std::chrono;
    // Whole days are dropped: 26 h 5 min is 93900 seconds, less 86400 leaves 7500, which is
    // 02:05:00.
    EXPECT_EQ(DailyMissionsTimeLeftView::Format(hours(26) + minutes(5)), "02:05:00");
    EXPECT_EQ(DailyMissionsTimeLeftView::Format(seconds(59)), "00:00:59");
    // Both tags are replaced, not just the first, and each number gets its own colour tags.
    EXPECT_EQ(DailyMissionsTaskView::DescriptionText("Win <value> levels, <value>!", 3),
              "Win <color=#F5BA30>3</color> levels, <color=#F5BA30>3</color>!");
    EXPECT_EQ(DailyMissionsTaskView::DescriptionText("No tag", 3), "No tag");
    // A number outside the expected statuses falls back to the in-progress palette. The result is
    // a C string, so its characters are compared and not its address.
    EXPECT_STREQ(DailyMissionsTaskView::PaletteName(static_cast<DailyMissionsTaskStatus>(9)), "InProgress");
}

}  // namespace
}  // namespace BWK::Hollowmere::UI::Code::Widgets
