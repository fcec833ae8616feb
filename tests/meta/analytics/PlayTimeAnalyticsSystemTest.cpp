/*
 * Feeds frame times straight into the play time counter, without a world, and checks the seconds,
 * the minutes and the events that reach a recording adapter. The adapter is registered after the
 * module has booted and before the system wakes.
 */
#include "meta/analytics/PlayTimeAnalyticsSystem.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "services/analytics/AnalyticsModule.h"
#include "tests/services/support/ModuleRun.h"
#include "tests/services/support/RecordingAdapter.h"

namespace BWK::Hollowmere::ECS::Code::Analytics {
namespace {

using Skerrow::Globals::GlobalVariableInt;

class PlayTimeAnalyticsSystemTest : public hm::test::ModuleRun {
protected:
    void SetUp() override {
        ModuleRun::SetUp();
        const nlohmann::json root = {{"type", "ScriptableCompositionRoot"}, {"modules", {"modules/Analytics"}}};
        ASSERT_TRUE(Boot(GameAssets({{"CompositionRoot", root}})));
        Brindlewick::Modules::Analytics::AnalyticsModule::Instance().Analytics().RegisterAdapter(analytics);
        system.OnAwake();
    }

    GlobalVariableInt seconds{{.name = "PlayTimeSeconds", .customKey = ""}};
    GlobalVariableInt minutes{{.name = "PlayTime", .customKey = ""}};
    std::shared_ptr<hm::test::RecordingAdapter> analytics = std::make_shared<hm::test::RecordingAdapter>();
    // Takes the addresses of both counters, so it stays below them.
    PlayTimeAnalyticsSystem system{&seconds, &minutes};
};

TEST_F(PlayTimeAnalyticsSystemTest, CountsWholeSecondsAndReportsEveryFullMinute) {
    // 500 frames of 0.25 s make 125 s: two full minutes and 5 s over. A quarter is exact in
    // binary, so no rounding error builds up.
    for (int frame = 0; frame < 125 * 4; ++frame) system.OnUpdate(0.25f);
    EXPECT_EQ(seconds.Value(), 125);
    EXPECT_EQ(minutes.Value(), 2);
    ASSERT_EQ(analytics->sent.size(), 2u);
    for (const auto& sent : analytics->sent) {
        EXPECT_EQ(sent.name, "playTime");
        EXPECT_EQ(sent.importance, Brindlewick::Modules::Analytics::AnalyticsEventImportance::Important);
    }
}

TEST_F(PlayTimeAnalyticsSystemTest, ALongFrameCountsOneSecondAndCarriesTheRestAndBadTimesCountNothing) {
    // One second is counted and 1.5 s are carried.
    system.OnUpdate(2.5f);
    EXPECT_EQ(seconds.Value(), 1);
    // An empty frame still takes a second out of the carried 1.5 s and leaves 0.5 s.
    system.OnUpdate(0);
    EXPECT_EQ(seconds.Value(), 2) << "the carried time goes on counting";
    // Neither this nor the negative time may touch the carried 0.5 s, or the sums below would not
    // reach a second.
    system.OnUpdate(std::numeric_limits<float>::quiet_NaN());
    system.OnUpdate(-5);
    system.OnUpdate(0.25f);
    EXPECT_EQ(seconds.Value(), 2) << "0.5 carried + 0.25 is not a second yet";
    system.OnUpdate(0.25f);
    EXPECT_EQ(seconds.Value(), 3);
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::Analytics
