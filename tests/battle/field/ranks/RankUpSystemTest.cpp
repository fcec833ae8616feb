// Horde ranks: rank numbers, progress and the getters at the thresholds, one event per rank per
// level, the reset on a new level, and thresholds that repeat.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battle/field/ranks/RankUpSystem.h"
#include "foundation/globals/GlobalsUpdater.h"
#include "foundation/globals/GlobalVariables.h"

namespace BWK::Hollowmere::ECS::Code::Progression::Testing {
namespace {

using Skerrow::Globals::GlobalVariableBool;
using Skerrow::Globals::GlobalVariableInt;

// Drives a RankUpSystem without a battle: count and running are its inputs, and event is its
// output. A test calls Make once and then either sets count and asks the getters, or runs whole
// frames with Frame.
class RankUp : public ::testing::Test {
protected:
    // The updater is static and shared by all tests in the process, so each test clears what it
    // left there.
    void TearDown() override { Skerrow::Globals::GlobalsUpdater::Reset(); }

    // Call it once per test and before Frame: rows are appended to the table, and system is null
    // until then. Make({10, 25}) gives Rank_1 at 10 zombies with bonuses 0.1 and 1, and Rank_2 at
    // 25 with 0.2 and 2.
    RankUpSystem& Make(const std::vector<std::int32_t>& thresholds) {
        std::int32_t n = 0;
        for (std::int32_t at : thresholds) {
            ++n;
            table.MutableItems().push_back({.key = "Rank_" + std::to_string(n),
                                            .activeZombies = at,
                                            .nameKey = "Rank_Name_" + std::to_string(n),
                                            .bonusEnergy = 0.1f * static_cast<float>(n),
                                            .bonusZombies = n});
        }
        // The model gets the address of the table, so the rows are filled in first and the table
        // is a member, not a local.
        ranks = std::make_unique<RanksModel>(Models::TableProperty<RanksDataTable>(&table, &variant, {}));
        ranks->SetName("Ranks");
        ranks->Initialize();
        system = std::make_unique<RankUpSystem>(RankUpSystem::Setup{
            .ranks = ranks.get(), .levelCurrentZombieCount = &count, .levelRunning = &running, .rankUpEvent = &event});
        system->OnAwake();
        return *system;
    }
    // One frame at `zombies` live zombies; the events it raised.
    std::vector<RankUpEvent::Args> Frame(std::int32_t zombies) {
        count.SetValue(zombies);
        system->OnUpdate(0.016f);
        // Copied before the frame end is processed, while the events of this update are still
        // scheduled. Processing the end each time keeps them out of the next call's result.
        std::vector<RankUpEvent::Args> raised = event.ScheduledChanges();
        Skerrow::Globals::GlobalsUpdater::ProcessFrameEnd();
        return raised;
    }

    GlobalVariableInt count{{.name = "LevelCurrentZombieCount", .customKey = ""}};
    GlobalVariableBool running{{.name = "LevelRunning", .customKey = ""}};
    Skerrow::Globals::GlobalVariableString variant{{.name = "AbVariant", .customKey = "", .defaultValue = ""}};
    RankUpEvent event{"RankUpEvent"};
    // Declared before the model and the system that point to it: members are destroyed in reverse
    // order, so the users go first.
    RanksDataTable table;
    std::unique_ptr<RanksModel> ranks;
    std::unique_ptr<RankUpSystem> system;
};

TEST_F(RankUp, RankNumbersProgressAndCountsAtTheThresholds) {
    RankUpSystem& ranks = Make({10, 25, 50});
    struct Case {
        // index is the rank being filled and stops at the last one, while number is how many
        // thresholds have been reached. With three ranks, 50 zombies give index 2 but number 3.
        std::int32_t count, index, number;
        bool above;
        float progress;
        std::int32_t maxCount;
    };
    // Progress runs from the threshold below to the next one. At 30 that is (30 - 25) / (50 - 25)
    // = 0.2. Exactly at a threshold the next rank starts from 0, so 10 gives 0 and not 1, except
    // at the top, where progress stays at 1.
    for (const Case& c : std::vector<Case>{{0, 0, 0, false, 0.0f, 10},
                                           {9, 0, 0, false, 0.9f, 10},
                                           {10, 1, 1, false, 0.0f, 25},
                                           {30, 2, 2, false, 0.2f, 50},
                                           {49, 2, 2, false, 24.0f / 25.0f, 50},
                                           {50, 2, 3, true, 1.0f, 50},
                                           {70, 2, 3, true, 1.0f, 50}}) {
        // No update runs in this loop: the getters work from the current count, not from what the
        // last frame saw.
        count.SetValue(c.count);
        EXPECT_EQ(ranks.GetCurrentRankIndex(), c.index) << c.count;
        EXPECT_EQ(ranks.GetCurrentRankNumber(), c.number) << c.count;
        EXPECT_EQ(ranks.IsAboveHighestRank(), c.above) << c.count;
        EXPECT_FLOAT_EQ(ranks.GetRelativeProgressInCurrentRank(), c.progress) << c.count;
        EXPECT_EQ(ranks.RankMaxZombieCount(), c.maxCount) << c.count;
    }
    // The base of an index is the threshold before it, so index 2 starts at 25, and index 1 spans
    // 25 - 10 = 15.
    EXPECT_EQ(ranks.GetBaseAbsoluteZombieCount(2), 25);
    EXPECT_EQ(ranks.GetRankSize(1), 15);
}

TEST_F(RankUp, EqualTopThresholdsGiveFullProgressInsteadOfNaN) {
    // The last rank is as large as the one below it: reaching it is 0 / 0 without the guard.
    RankUpSystem& ranks = Make({10, 25, 25});
    count.SetValue(25);
    EXPECT_EQ(ranks.GetCurrentRankIndex(), 2);
    EXPECT_EQ(ranks.GetRankSize(2), 0);
    EXPECT_FLOAT_EQ(ranks.GetRelativeProgressInCurrentRank(), 1.0f);
    // One zombie fewer puts the count back into the rank from 10 to 25, where the ordinary
    // division holds: (24 - 10) / 15.
    count.SetValue(24);
    EXPECT_FLOAT_EQ(ranks.GetRelativeProgressInCurrentRank(), 14.0f / 15.0f);
}

// The only threshold is met at a count of 0, and the rank spans 0 to 0, so the full progress has
// to come from the top-rank case and not from a division.
TEST_F(RankUp, ASingleRankAtZeroIsFullFromTheStart) {
    RankUpSystem& ranks = Make({0});
    count.SetValue(0);
    EXPECT_TRUE(ranks.IsAboveHighestRank());
    EXPECT_EQ(ranks.GetCurrentRankNumber(), 1);
    EXPECT_FLOAT_EQ(ranks.GetRelativeProgressInCurrentRank(), 1.0f);
}

TEST_F(RankUp, EachRankIsRewardedOncePerLevel) {
    RankUpSystem& ranks = Make({10, 25, 50});
    // 30 is past two thresholds, so only the level not running keeps the event back.
    EXPECT_TRUE(Frame(30).empty()) << "not running";
    running.SetValue(true);
    EXPECT_TRUE(Frame(9).empty()) << "the level's first frame only resets";
    EXPECT_TRUE(Frame(9).empty());

    // Two thresholds in one frame: one event, for the higher rank.
    std::vector<RankUpEvent::Args> raised = Frame(26);
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].rankNameKey, "Rank_Name_2");
    EXPECT_FLOAT_EQ(raised[0].bonusEnergy, 0.2f);
    EXPECT_EQ(raised[0].bonusZombies, 2);

    // Falling back and reaching it again raises nothing.
    EXPECT_TRUE(Frame(20).empty());
    EXPECT_TRUE(Frame(26).empty());
    // 60 passes just one threshold not yet rewarded, 50, so there is a single event for the third
    // rank.
    EXPECT_EQ(Frame(60).size(), 1u);
    EXPECT_EQ(ranks.MaxHordeSize(), 60);
    EXPECT_EQ(ranks.MaxRankNameKey(), "Rank_Name_3");

    // The next level starts again.
    running.SetValue(false);
    EXPECT_TRUE(Frame(0).empty());
    // The frame with the level stopped has already cleared the results, so they must be read
    // before that frame if they are still needed.
    EXPECT_EQ(ranks.MaxRankNameKey(), "Rank_Name_1") << "no rank won yet";
    EXPECT_EQ(ranks.MaxHordeSize(), 0);
    running.SetValue(true);
    EXPECT_TRUE(Frame(26).empty()) << "the reset frame";
    // The count has not changed since the reset frame. The event comes because the ranks are
    // compared with what this level has rewarded, not with the previous frame's count. Thresholds
    // 10 and 25 again make one event.
    EXPECT_EQ(Frame(26).size(), 1u);
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::Progression::Testing
