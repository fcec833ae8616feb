// The daily missions: the schedule's parsing, the plan a day and a level choose, the roll-over
// at the schedule's time of day, claims, the streak and missed tasks; and the trackers of meta
// events counting their event.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "meta/missions/DailyMissionsInitializer.h"
#include "meta/missions/DailyMissionsTrackers.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"

namespace BWK::Hollowmere::ECS::Code::DailyMissions {
namespace {

using Skerrow::Globals::BaseGlobalEvent;
using Skerrow::Globals::GlobalVariableInt;
using Status = DailyMissionsTaskStatus;

// Checks the schedule parser, then drives a DailyMissionsInitializer over three saved slots and
// four trackers that live in the fixture. Start makes a new initializer over the same slots, day
// and streak, which is how a restart is played; moving nowSeconds changes the day even without
// one. Progress runs from a raised event through the tracker bound to a slot into that slot, and a
// frame has to pass for it to be counted. The initializer turns a ready slot into a claimed one,
// and the day's last claim raises the streak.
constexpr double kStart = 1767247200;             // 2026-01-01 06:00 UTC: the day turns at 06:00
constexpr double kHour = 3600, kDay = 86400;      // seconds

// Raises an event's entry for this frame, as a frame-end delivery does for NextFrame.
template <class TEvent>
void Raise(TEvent& event, typename TEvent::Args args) {
    // Goes through the base class to call its Publish. Several entries may be raised before one
    // Frame, and the trackers then see them together.
    static_cast<BaseGlobalEvent<typename TEvent::Args>&>(event).Publish(std::move(args));
}
// Has to follow the trackers' OnUpdate: it ends the life of the frame's entries, so a later update
// does not count them twice.
template <class TEvent>
void EndFrame(TEvent& event) {
    event.OnFrameEnd();
}

// ---- The schedule ----

TEST(DailyMissionsConfig, ReadsPlansInOrderAndLeavesAbsentMissionsOut) {
    // Absent parts are tolerated: the unknown field "Future" is passed over, a difficulty without
    // plans is an empty optional, and a gap at Mission_2 closes up, so Mission_3 becomes the
    // second entry of the list.
    const DailyMissionsConfig config = DailyMissionsConfig::Parse(R"({"StartingDate": 1767225600, "Future": true,
        "Missions_Easy": [{"Mission_1": {"Id": "Complete_Level", "Value": 2}, "Mission_3": {"Id": "Kill_Civilian", "Value": 30}}]})");
    EXPECT_EQ(config.StartingDate, 1767225600);
    ASSERT_TRUE(config.Missions_Easy.has_value());
    EXPECT_FALSE(config.Missions_Medium.has_value());
    const std::vector<DailyMissionsTaskData> expected = {{"Complete_Level", 2}, {"Kill_Civilian", 30}};
    EXPECT_EQ(config.Missions_Easy->at(0).GetMissions(), expected);
}

// The message has to lead to the faulty spot, down to plan index and mission. In the
// Missions_Medium text the first plan is an empty object and is let through, so the complaint
// names index 1.
TEST(DailyMissionsConfig, ABrokenScheduleIsRefusedNamingWhatIsWrong) {
    struct Case {
        const char* text;
        const char* names;
    };
    const Case cases[] = {
        {"{not json", "is no JSON"},
        {"[1, 2]", "must be a JSON object"},
        {R"({"Missions_Easy": []})", "has no \"StartingDate\""},
        {R"({"StartingDate": "today"})", "StartingDate must be a number"},
        {R"({"StartingDate": 1e300})", "StartingDate lies outside"},
        {R"({"StartingDate": 0, "Missions_Hard": {}})", "Missions_Hard must be an array"},
        {R"({"StartingDate": 0, "Missions_Easy": [3]})", "Missions_Easy[0] must be an object"},
        {R"({"StartingDate": 0, "Missions_Easy": [{"Mission_2": {"Value": 3}}]})", "Missions_Easy[0].Mission_2 has no \"Id\""},
        {R"({"StartingDate": 0, "Missions_Easy": [{"Mission_1": {"Id": 7, "Value": 3}}]})", "Missions_Easy[0].Mission_1.Id must be a text"},
        {R"({"StartingDate": 0, "Missions_Medium": [{}, {"Mission_3": {"Id": "Kill_Elites"}}]})",
         "Missions_Medium[1].Mission_3 has no \"Value\""},
        {R"({"StartingDate": 0, "Missions_Easy": [{"Mission_1": {"Id": "Kill_Elites", "Value": 2.5}}]})", "Value must be a whole number"},
        {R"({"StartingDate": 0, "Missions_Easy": [{"Mission_1": {"Id": "Kill_Elites", "Value": 0}}]})", "Value must be at least 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            // A return without an exception is the failure here; only a FormatException counts as
            // a proper refusal.
            DailyMissionsConfig::Parse(c.text);
            ADD_FAILURE() << "accepted";
        } catch (const hm::core::FormatException& e) {
            EXPECT_NE(std::string(e.what()).find(c.names), std::string::npos) << e.what();
        }
    }
}

// ---- The initializer over three slots and four trackers ----

class DailyMissionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The time is read anew at each query and given in milliseconds, so assigning nowSeconds
        // is enough to move the day under a running initializer.
        DateTimeUtils::SetServerTimeSource([this] { return nowSeconds * 1000.0; });
        for (int i = 0; i < 3; ++i) {
            progress[i] = std::make_unique<GlobalVariableInt>(GlobalVariableInt::Setup{.name = "Progress" + std::to_string(i), .customKey = ""});
            status[i] = std::make_unique<GlobalVariableInt>(GlobalVariableInt::Setup{.name = "Status" + std::to_string(i), .customKey = ""});
            // A slot only points to its two variables, which a test may therefore set directly to
            // play saved values, damaged ones included.
            slots[i] = std::make_unique<DailyMissionStatus>(progress[i].get(), status[i].get());
        }
    }
    // The source captures this fixture, so it must not stay installed after the test.
    void TearDown() override { DateTimeUtils::SetServerTimeSource({}); }

    // Builds the initializer without starting it, with slots in the order in which the day's
    // missions fill them.
    std::unique_ptr<DailyMissionsInitializer> Make(std::string schedule) {
        DailyMissionsInitializer::Setup setup;
        setup.trackers.completeLevelSystem = &completeLevel;
        setup.trackers.collectBloodSystem = &collectBlood;
        setup.trackers.brainsUpgradeSystem = &upgradeBrains;
        setup.trackers.openChestSystem = &openChest;
        setup.missionsStatus = {slots[0].get(), slots[1].get(), slots[2].get()};
        setup.currentLevel = &level;
        setup.currentStreak = &streak;
        setup.lastPlayedDay = &lastDay;
        // An empty argument selects the fixture's schedule, read when the initializer asks. A test
        // for having no schedule therefore has to empty remote itself, as passing an empty text
        // here would not do it.
        setup.configSource = [this, schedule] { return schedule.empty() ? remote : schedule; };
        return std::make_unique<DailyMissionsInitializer>(std::move(setup));
    }
    // Starts a run of the game: a new initializer over the same saved slots.
    DailyMissionsInitializer& Start(std::string schedule = {}) {
        // The assignment destroys the earlier initializer before OnAwake of the new one runs; the
        // slots and trackers are the same objects as before.
        missions = Make(std::move(schedule));
        missions->OnAwake();
        return *missions;
    }
    // The trackers come first and the events end afterwards, since an event ended early would
    // leave them nothing to count.
    void Frame() {
        for (DailyMissionsUpdateSystem* tracker : std::initializer_list<DailyMissionsUpdateSystem*>{
                 &completeLevel, &collectBlood, &upgradeBrains, &openChest})
            tracker->OnUpdate(1.0f / 60.0f);
        EndFrame(levelCompleted);
        EndFrame(currencyAdd);
        EndFrame(upgradePurchased);
        EndFrame(openChestEvent);
    }
    // Each win gets a frame of its own, so a mission that becomes ready partway ignores the wins
    // that follow.
    void WinLevels(int count) {
        for (int i = 0; i < count; ++i) {
            Raise(levelCompleted, {});
            Frame();
        }
    }
    // This is more than a read: asking for the missions also moves the initializer on to a new day
    // when one is due. SlotStatus looks at the slot directly, so it can be used to see the state
    // before that.
    std::vector<std::string> Ids() {
        std::vector<std::string> ids;
        for (const DailyMissionsTaskData& mission : missions->GetCurrentMissions()) ids.push_back(mission.Id);
        return ids;
    }
    Status SlotStatus(int i) const { return slots[i]->GetTaskStatus(); }

    // 08:00 on day 0, two hours after the turn of the day.
    double nowSeconds = kStart + 2 * kHour;
    // Day plans: the first two complete 1 level, then 2 levels and 1 chest in a two-mission day.
    std::string remote = R"({"StartingDate": 1767247200,
        "Missions_Easy": [
          {"Mission_1": {"Id": "Complete_Level", "Value": 1}, "Mission_2": {"Id": "Collect_Blood", "Value": 100},
           "Mission_3": {"Id": "Upgrade_Brains", "Value": 1}},
          {"Mission_1": {"Id": "Complete_Level", "Value": 2}, "Mission_3": {"Id": "Chest_Open", "Value": 1}}],
        "Missions_Medium": [{"Mission_1": {"Id": "Collect_Blood", "Value": 500}}],
        "Missions_Hard": [{"Mission_1": {"Id": "Upgrade_Brains", "Value": 9}}]})";

    LevelMap::LevelCompletedEvent levelCompleted{"LevelCompletedEvent"};
    Currencies::CurrencyAddEvent currencyAdd{"CurrencyAddEvent"};
    Upgrades::UpgradePurchasedEvent upgradePurchased{"UpgradePurchasedEvent"};
    Chests::OpenChestEvent openChestEvent{"OpenChestEvent"};
    DailyMissionsCompleteLevelSystem completeLevel{&levelCompleted};
    DailyMissionsCollectCurrencySystem collectBlood{&currencyAdd, "Blood"};
    DailyMissionsPurchaseUpgradeSystem upgradeBrains{&upgradePurchased, "Brains"};
    DailyMissionsOpenChestSystem openChest{&openChestEvent, ""};
    // The variables are declared before the slots that point to them, and the initializer after
    // both, so destruction runs in the right order.
    std::array<std::unique_ptr<GlobalVariableInt>, 3> progress, status;
    std::array<std::unique_ptr<DailyMissionStatus>, 3> slots;
    GlobalVariableInt level{{.name = "CurrentLevel", .customKey = ""}};
    GlobalVariableInt streak{{.name = "Streak", .customKey = ""}};
    // The default of -1 is a day before the first, so the very first start on day 0 already counts
    // as a roll-over and fills the slots.
    GlobalVariableInt lastDay{{.name = "LastPlayedDay", .customKey = "", .defaultValue = -1}};
    std::unique_ptr<DailyMissionsInitializer> missions;
};

// Levels up to 47 take the easy plans, 48 to 120 the medium and 121 upwards the hard ones. Within
// a difficulty the plan is the day modulo the number of plans: with two easy plans day 10 uses the
// first, and with a single medium plan day 3 does too.
TEST_F(DailyMissionsTest, TheLevelChoosesTheDifficultyAndTheDayThePlanOfTheCycle) {
    struct Case {
        std::int32_t level;
        double day;
        std::vector<std::string> ids;
    };
    const Case cases[] = {
        {0, 0, {"Complete_Level", "Collect_Blood", "Upgrade_Brains"}},
        {47, 1, {"Complete_Level", "Chest_Open"}},  // Mission_2 absent: two missions
        {47, 10, {"Complete_Level", "Collect_Blood", "Upgrade_Brains"}},  // 10 mod 2
        {48, 0, {"Collect_Blood"}},
        {120, 3, {"Collect_Blood"}},
        {121, 0, {"Upgrade_Brains"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", day " + std::to_string(c.day));
        level.SetValue(c.level);
        // An hour past the turn of the day. The cases also step backwards, from day 10 to day 0,
        // and the stored day and plan follow.
        nowSeconds = kStart + c.day * kDay + kHour;
        Start();
        EXPECT_TRUE(missions->IsWorking());
        EXPECT_EQ(Ids(), c.ids);
        EXPECT_EQ(lastDay.Value(), static_cast<std::int32_t>(c.day));
    }
}

// The plans differ only in their target, index plus one. Day 10 of seven plans gives 10 mod 7 = 3,
// so index 3 with a target of 4.
TEST_F(DailyMissionsTest, ADayOfSevenPlansUsesThePlanAtTheDayModuloSeven) {
    std::string plans;
    for (int i = 0; i < 7; ++i)
        plans += std::string(i ? "," : "") + R"({"Mission_1": {"Id": "Complete_Level", "Value": )" + std::to_string(i + 1) + "}}";
    nowSeconds = kStart + 10 * kDay;
    Start(R"({"StartingDate": 1767247200, "Missions_Easy": [)" + plans + "]}");
    ASSERT_EQ(missions->GetCurrentMissions().size(), 1u);
    EXPECT_EQ(missions->GetCurrentMissions()[0].Value, 4);  // the fourth plan
}

// The first use of an id wins. Complete_Level moves from Mission_2 into slot 0, and one win makes
// it ready, which shows that its target is 1 and not the 5 of the repeated entry.
TEST_F(DailyMissionsTest, UnsupportedAndRepeatedIdsAreDroppedAndTheLaterOnesMoveUpASlot) {
    Start(R"({"StartingDate": 1767247200, "Missions_Easy": [{"Mission_1": {"Id": "Watch_Brains", "Value": 1},
              "Mission_2": {"Id": "Complete_Level", "Value": 1}, "Mission_3": {"Id": "Complete_Level", "Value": 5}}]})");
    EXPECT_EQ(Ids(), std::vector<std::string>{"Complete_Level"}) << "an id without a tracker and a repeated id are dropped";
    WinLevels(1);
    EXPECT_EQ(SlotStatus(0), Status::ReadyToClaim);
}

TEST_F(DailyMissionsTest, StaysOffWithoutServerTimeOrSchedule) {
    {
        // Not-a-number is how the source says that the server time is unknown.
        DateTimeUtils::SetServerTimeSource([] { return std::numeric_limits<double>::quiet_NaN(); });
        // The slot holds a reward that would be claimable, yet a leaderless day must not offer it:
        // while the missions are off, nothing is listed or claimable and the time left is 0.
        status[0]->SetValue(static_cast<std::int32_t>(Status::ReadyToClaim));
        Start();
        EXPECT_FALSE(missions->IsWorking());
        EXPECT_FALSE(missions->IsThereAnythingToClaim());
        EXPECT_TRUE(missions->GetCurrentMissions().empty());
        EXPECT_EQ(missions->GetTimeLeft().count(), 0);
    }
    // The clock works again, so from here only the schedule can keep the missions off.
    DateTimeUtils::SetServerTimeSource([this] { return nowSeconds * 1000.0; });
    for (const char* schedule : {"", "{\"StartingDate\": 0, \"Missions_Easy\": [{\"Mission_1\": {\"Id\": \"Kill\"}}]}"}) {
        SCOPED_TRACE(schedule);
        hm::core::ScopedLogCapture log;
        remote = schedule;
        missions = Make({});
        missions->OnAwake();
        EXPECT_FALSE(missions->IsWorking());
        EXPECT_FALSE(missions->IsThereAnythingToClaim());
        // Having no schedule is an ordinary state and logs nothing, while one that cannot be
        // parsed logs a single error that carries the parser's message.
        EXPECT_EQ(log->Count(hm::core::LogLevel::Error), std::string(schedule).empty() ? 0u : 1u);
        if (*schedule) {
            EXPECT_TRUE(log->ContainsFragment("Missions_Easy[0].Mission_1 has no \"Value\""));
        }
    }
}

TEST_F(DailyMissionsTest, TrackersCountTheirEventUntilTheTargetAndTheRestOfTheFrame) {
    Start();
    // Of the three additions only the first counts: the second does not come from normal gameplay
    // and the third is another currency. Its 60.4 is stored as the whole number 60.
    Raise(currencyAdd, {.currencyKey = "Blood", .amount = Skerrow::Numeric::BigDouble(60.4), .fromNormalGameplay = true});
    Raise(currencyAdd, {.currencyKey = "Blood", .amount = Skerrow::Numeric::BigDouble(500), .fromNormalGameplay = false});
    Raise(currencyAdd, {.currencyKey = "Brains", .amount = Skerrow::Numeric::BigDouble(500), .fromNormalGameplay = true});
    Frame();
    EXPECT_EQ(slots[1]->GetProgress(), 60);
    EXPECT_FLOAT_EQ(missions->GetProgress("Collect_Blood"), 0.6f);
    // Two additions of one frame pass the target of 100: both count, and the slot is ready.
    Raise(currencyAdd, {.currencyKey = "Blood", .amount = Skerrow::Numeric::BigDouble(30), .fromNormalGameplay = true});
    Raise(currencyAdd, {.currencyKey = "Blood", .amount = Skerrow::Numeric::BigDouble(50), .fromNormalGameplay = true});
    Frame();
    // 60 + 30 + 50 = 140: progress is not cut at the target of 100, and an entry is not skipped
    // because an earlier one of the same frame may finish the mission. Only the fraction shown to
    // the player stops at 1.
    EXPECT_EQ(slots[1]->GetProgress(), 140);
    EXPECT_EQ(missions->GetStatus("Collect_Blood"), Status::ReadyToClaim);
    EXPECT_FLOAT_EQ(missions->GetProgress("Collect_Blood"), 1.0f);
    Raise(currencyAdd, {.currencyKey = "Blood", .amount = Skerrow::Numeric::BigDouble(30), .fromNormalGameplay = true});
    Frame();
    EXPECT_EQ(slots[1]->GetProgress(), 140);  // ready: no longer counting
    // The tracker compares the upgrade's type and not its key, so an upgrade of type Blood leaves
    // the Brains mission alone.
    Raise(upgradePurchased, {.upgradeKey = "Energy", .upgradeType = "Blood"});
    Frame();
    EXPECT_EQ(SlotStatus(2), Status::InProgress);
    Raise(upgradePurchased, {.upgradeKey = "Sharp_Minds", .upgradeType = "Brains"});
    Frame();
    EXPECT_EQ(SlotStatus(2), Status::ReadyToClaim);
    EXPECT_TRUE(missions->IsThereAnythingToClaim());
}

// Works on a tracker of its own, apart from the initializer. Without an item key both chests
// count; with Wood_Chest the silver one is passed over, leaving 2 of 3.
TEST_F(DailyMissionsTest, AChestTrackerCountsEveryChestOrOnlyItsOwn) {
    struct Case {
        std::string itemKey;
        std::vector<std::string> opened;
        std::int32_t counted;
    };
    const Case cases[] = {{"", {"Wood_Chest", "Silver_Chest"}, 2}, {"Wood_Chest", {"Wood_Chest", "Silver_Chest", "Wood_Chest"}, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.itemKey);
        DailyMissionsOpenChestSystem tracker(&openChestEvent, c.itemKey);
        // Slot 0 is shared by the cases, so the count of the previous one has to be cleared.
        slots[0]->ResetValues();
        // A target of 10 is out of reach here, so the slot does not become ready and stop the
        // count.
        tracker.Activate(10, slots[0].get());
        for (const std::string& key : c.opened) Raise(openChestEvent, {.itemKey = key});
        // A step of 0 is enough, because counting depends on the entries and not on time.
        tracker.OnUpdate(0);
        EndFrame(openChestEvent);
        EXPECT_EQ(slots[0]->GetProgress(), c.counted);
        tracker.Deactivate();
        Raise(openChestEvent, {.itemKey = "Wood_Chest"});
        tracker.OnUpdate(0);
        EndFrame(openChestEvent);
        EXPECT_EQ(slots[0]->GetProgress(), c.counted);  // inactive: no count
    }
}

TEST_F(DailyMissionsTest, AClaimTakesAReadyMissionOnceAndTheDaysLastClaimRaisesTheStreak) {
    streak.SetValue(2);
    Start();
    // Claiming is only possible from the ready state; in any other the call changes nothing, so a
    // caller need not check first.
    missions->MarkAsClaimed("Complete_Level");  // not ready yet
    EXPECT_EQ(SlotStatus(0), Status::InProgress);
    WinLevels(1);
    // Reaching the target exactly, 100 of 100, is enough to be ready.
    Raise(currencyAdd, {.currencyKey = "Blood", .amount = Skerrow::Numeric::BigDouble(100), .fromNormalGameplay = true});
    Raise(upgradePurchased, {.upgradeType = "Brains"});
    Frame();
    missions->MarkAsClaimed("Complete_Level");
    missions->MarkAsClaimed("Collect_Blood");
    EXPECT_EQ(SlotStatus(0), Status::Claimed);
    EXPECT_FALSE(missions->AreAllMissionsClaimed());
    EXPECT_EQ(missions->GetStreakCount(), 2);  // two of three
    missions->MarkAsClaimed("Upgrade_Brains");
    EXPECT_TRUE(missions->AreAllMissionsClaimed());
    EXPECT_EQ(missions->GetStreakCount(), 3);
    // The slot is already claimed, so the repeated call must not raise the streak a second time.
    missions->MarkAsClaimed("Upgrade_Brains");  // a second press of the last claim
    EXPECT_EQ(missions->GetStreakCount(), 3);
    EXPECT_FALSE(missions->IsThereAnythingToClaim());
    // A restart keeps the day's claims and the streak.
    Start();
    EXPECT_TRUE(missions->AreAllMissionsClaimed());
    EXPECT_EQ(missions->GetStreakCount(), 3);
    EXPECT_FALSE(missions->IsStreakComplete());
}

// Nothing restarts here after the first line; the running initializer moves to the next day by
// itself when it is asked something.
TEST_F(DailyMissionsTest, TheDayTurnsAtTheSchedulesTimeOfDay) {
    Start();
    WinLevels(1);
    EXPECT_EQ(SlotStatus(0), Status::ReadyToClaim);
    missions->MarkAsClaimed("Complete_Level");
    // 08:00: the next turn is at 06:00 tomorrow.
    EXPECT_EQ(missions->GetTimeLeft(), std::chrono::hours(22));
    // One second short of a full day since the start is still day 0, so the claim and all three
    // missions stay. The boundary itself belongs to the new day.
    nowSeconds = kStart + kDay - 1;  // 05:59:59 on the next calendar day: still day 0
    EXPECT_EQ(missions->GetTimeLeft(), std::chrono::seconds(1));
    EXPECT_EQ(Ids().size(), 3u);
    EXPECT_EQ(SlotStatus(0), Status::Claimed);
    nowSeconds = kStart + kDay;  // 06:00: day 1, fresh slots
    EXPECT_EQ(missions->GetTimeLeft(), std::chrono::hours(24));
    EXPECT_EQ(Ids(), (std::vector<std::string>{"Complete_Level", "Chest_Open"}));
    EXPECT_EQ(lastDay.Value(), 1);
    EXPECT_EQ(SlotStatus(0), Status::InProgress);
    EXPECT_EQ(slots[0]->GetProgress(), 0);
    EXPECT_FALSE(collectBlood.IsActive());  // yesterday's tracker let go
    // The second day's target is 2 wins, so one win is half; a leftover from yesterday's target of
    // 1 would show 1.0.
    WinLevels(1);
    EXPECT_FLOAT_EQ(missions->GetProgress("Complete_Level"), 0.5f);
}

// A streak of 7 or more falls back to 0 when a new day begins, and 6 carries on. Values above 7,
// such as 9, count as full as well.
TEST_F(DailyMissionsTest, AFullStreakEndsAtTheNextRollOverAndAShorterOneStays) {
    for (const auto& [before, after] : {std::pair{7, 0}, std::pair{6, 6}, std::pair{9, 0}}) {
        SCOPED_TRACE(before);
        // Makes day 0 look like a new day again, so each pass goes through a roll-over.
        lastDay.SetValue(-1);
        nowSeconds = kStart + kHour;
        streak.SetValue(before);
        Start();
        EXPECT_EQ(streak.Value(), after);
    }
    streak.SetValue(7);
    Start();  // the same day again: no roll-over
    // The full streak stays visible for the rest of its day and is cleared only by the next
    // roll-over.
    EXPECT_TRUE(missions->IsStreakComplete());
}

// An unclaimed reward holds the old day back, even over two days. Only missions still in progress
// turn into missed ones, keeping their progress, and the day can no longer add to the streak.
TEST_F(DailyMissionsTest, PendingRewardsKeepTheOldDayUntilClaimedAndTheRestIsMissed) {
    Start();
    WinLevels(1);  // Complete_Level ready, the other two in progress
    Raise(currencyAdd, {.currencyKey = "Blood", .amount = Skerrow::Numeric::BigDouble(40), .fromNormalGameplay = true});
    Frame();
    nowSeconds += 2 * kDay;  // back two days later
    Start();
    // The stored day stays 0 although the clock is on day 2, because slot 0 still waits for its
    // claim.
    EXPECT_EQ(lastDay.Value(), 0);
    EXPECT_EQ(Ids(), (std::vector<std::string>{"Complete_Level", "Collect_Blood", "Upgrade_Brains"}));
    EXPECT_EQ(SlotStatus(0), Status::ReadyToClaim);
    EXPECT_EQ(SlotStatus(1), Status::Missed);
    EXPECT_EQ(SlotStatus(2), Status::Missed);
    EXPECT_TRUE(missions->IsThereAnythingToClaim());
    // A missed mission counts no more.
    Raise(currencyAdd, {.currencyKey = "Blood", .amount = Skerrow::Numeric::BigDouble(40), .fromNormalGameplay = true});
    Frame();
    EXPECT_EQ(slots[1]->GetProgress(), 40);
    missions->MarkAsClaimed("Complete_Level");
    EXPECT_EQ(SlotStatus(0), Status::Claimed);
    EXPECT_EQ(missions->GetStreakCount(), 0);  // a day with missed tasks is not full
    // The next call moves to today (day 2: the first plan again) with fresh slots.
    EXPECT_EQ(Ids(), (std::vector<std::string>{"Complete_Level", "Collect_Blood", "Upgrade_Brains"}));
    // The move goes straight to the current day, skipping day 1; 2 mod 2 = 0 selects the first
    // plan once more.
    EXPECT_EQ(lastDay.Value(), 2);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(SlotStatus(i), Status::InProgress);
        EXPECT_EQ(slots[i]->GetProgress(), 0);
    }
}

// Stored numbers outside the status values, above or below, fall back to in progress instead of
// being taken as they are.
TEST_F(DailyMissionsTest, ADamagedSavedStatusReadsAsInProgress) {
    status[0]->SetValue(42);
    status[1]->SetValue(-3);
    EXPECT_EQ(SlotStatus(0), Status::InProgress);
    EXPECT_EQ(SlotStatus(1), Status::InProgress);
    // Adding 5 to a progress one below the largest value would overflow; the sum stops at the
    // largest value instead.
    progress[0]->SetValue(std::numeric_limits<std::int32_t>::max() - 1);
    slots[0]->IncreaseProgress(5);
    EXPECT_EQ(slots[0]->GetProgress(), std::numeric_limits<std::int32_t>::max());
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::DailyMissions
