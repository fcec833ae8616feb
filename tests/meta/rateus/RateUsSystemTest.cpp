/*
 * Checks when the rating prompt becomes due and what a vote, an opinion or closing it does. The
 * prompt is driven by shared variables: OnUpdate compares the play time with a list of thresholds,
 * raises the flag and drops the thresholds already passed. A vote empties that list, while closing
 * clears just the flag. Results are read from the variables, the recorded analytics events and the
 * list of opened store pages.
 */
#include "meta/rateus/RateUsSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "services/analytics/AnalyticsModule.h"
#include "tests/services/support/ModuleRun.h"
#include "tests/services/support/RecordingAdapter.h"

namespace BWK::Hollowmere::ECS::Code::RateUs {
namespace {

using Skerrow::Globals::GlobalVariableBool;
using Skerrow::Globals::GlobalVariableInt;
using Skerrow::Globals::GlobalVariableListInt;

// Boots the analytics module for real and replaces its destination with a recording adapter. The
// rating system gets pointers to the fixture's own variables, so a test sets its input and reads
// its output through them.
class RateUsSystemTest : public hm::test::ModuleRun {
protected:
    void SetUp() override {
        ModuleRun::SetUp();
        const nlohmann::json root = {{"type", "ScriptableCompositionRoot"}, {"modules", {"modules/Analytics"}}};
        // The module must be running before its instance can be asked for, so a failed boot ends
        // the set-up here.
        ASSERT_TRUE(Boot(GameAssets({{"CompositionRoot", root}})));
        Brindlewick::Modules::Analytics::AnalyticsModule::Instance().Analytics().RegisterAdapter(analytics);
        system = std::make_unique<RateUsSystem>(RateUsSystem::Setup{
            .needToShowRateUs = &needToShowRateUs,
            .autoPlayFeature = &autoPlay,
            .playTime = &playTime,
            .showUpTime = &showUpTime,
            .openStorePage = [this](const std::string& url) { storePages.push_back(url); }});
        system->OnAwake();
    }

    // "name key=value" of every event sent.
    std::vector<std::string> Sent() const {
        std::vector<std::string> events;
        // One line is produced per argument, so an event without arguments would not appear. Tests
        // that expect silence look at analytics->sent itself.
        for (size_t i = 0; i < analytics->sent.size(); ++i)
            for (const std::string& arg : analytics->ArgTexts(i)) events.push_back(analytics->sent[i].name + " " + arg);
        return events;
    }

    GlobalVariableBool needToShowRateUs{{.name = "NeedToShowRateUs", .customKey = ""}};
    GlobalVariableBool autoPlay{{.name = "AutoPlayFeature", .customKey = ""}};
    GlobalVariableInt playTime{{.name = "PlayTimeSeconds", .customKey = ""}};
    GlobalVariableListInt showUpTime{{.name = "RateUsShowTime", .customKey = "", .defaultValue = {}}};  // g++ 12 fails on the implicit empty list
    std::shared_ptr<hm::test::RecordingAdapter> analytics = std::make_shared<hm::test::RecordingAdapter>();
    std::vector<std::string> storePages;
    // Declared last and therefore destroyed first, while the variables it points to still exist.
    std::unique_ptr<RateUsSystem> system;
};

TEST_F(RateUsSystemTest, ThePromptIsDueOnlyOnceAThresholdIsReachedAndConsumesEveryOneBelowIt) {
    struct Case {
        const char* name;
        std::vector<std::int32_t> thresholds;
        std::int32_t played;  // seconds
        bool autoPlay;
        bool alreadyDue;  // a prompt waits to be shown
        bool due;
        std::vector<std::int32_t> left;
    } const cases[] = {
        {"before the first threshold", {300, 900, 1800}, 299, false, false, false, {300, 900, 1800}},
        {"on the first threshold", {300, 900, 1800}, 300, false, false, true, {900, 1800}},
        {"between two: both passed go at once", {300, 900, 1800}, 1000, false, false, true, {1800}},
        {"past the last: one prompt empties the list", {300, 900, 1800}, 2000, false, false, true, {}},
        {"autoplay schedules nothing", {300, 900, 1800}, 2000, true, false, false, {300, 900, 1800}},
        {"a prompt still waiting holds the list", {300, 900, 1800}, 2000, false, true, true, {300, 900, 1800}},
        {"after a vote nothing is left to reach", {}, 100000, false, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All four inputs are written again for each case, because the update of the previous case
        // may have changed the flag and the list.
        showUpTime.SetValue(c.thresholds);
        playTime.SetValue(c.played);
        autoPlay.SetValue(c.autoPlay);
        needToShowRateUs.SetValue(c.alreadyDue);
        system->OnUpdate(1.0f / 60.0f);
        EXPECT_EQ(needToShowRateUs.Value(), c.due);
        EXPECT_EQ(showUpTime.Value(), c.left);
    }
    EXPECT_TRUE(analytics->sent.empty()) << "scheduling a prompt reports nothing";
}

TEST_F(RateUsSystemTest, FiveStarsAreReviewedWithThePlayTimeAndOpenTheStorePage) {
    // Neither threshold is reached at 1234 seconds; the vote still has to remove both.
    showUpTime.SetValue({1800, 3600});
    playTime.SetValue(1234);
    EXPECT_TRUE(system->OnStarVoted(5));
    // The star count is part of the argument's name and the play time in seconds is its value.
    EXPECT_EQ(Sent(), std::vector<std::string>{"UserReviews 5 stars=1234"});
    EXPECT_EQ(storePages, std::vector<std::string>{RateUsSystem::URL});
    EXPECT_TRUE(showUpTime.Value().empty()) << "a vote ends the prompts for good";
}

TEST_F(RateUsSystemTest, ALowVoteAsksForAnOpinionWhichIsSentWithTheLastStarsUnlessEmpty) {
    showUpTime.SetValue({3600});
    // False means the vote did not lead to the store page, and the caller should ask for an
    // opinion. No event is sent yet; it waits for the text.
    EXPECT_FALSE(system->OnStarVoted(2));
    EXPECT_FALSE(system->OnStarVoted(4)) << "voting again replaces the vote";
    EXPECT_TRUE(showUpTime.Value().empty()) << "any vote ends the prompts, not only five stars";
    EXPECT_TRUE(analytics->sent.empty());
    EXPECT_TRUE(storePages.empty());

    EXPECT_FALSE(system->TrySendOpinion(""));
    EXPECT_TRUE(analytics->sent.empty()) << "an empty opinion sends nothing";
    EXPECT_TRUE(system->TrySendOpinion("More villagers, please"));
    // The event carries the second vote, 4, and the text takes the place that the play time has
    // for five stars.
    EXPECT_EQ(Sent(), std::vector<std::string>{"UserReviews 4 stars=More villagers, please"});
    EXPECT_EQ(system->StarCount(), 4);
}

TEST_F(RateUsSystemTest, ClosingWithoutAVoteClearsTheFlagButKeepsTheLaterThresholds) {
    showUpTime.SetValue({300, 1800});
    playTime.SetValue(400);
    // At 400 seconds the update uses up the 300 threshold and leaves 1800, so closing the prompt
    // cannot bring back the one just shown.
    system->OnUpdate(1.0f / 60.0f);
    ASSERT_TRUE(needToShowRateUs.Value());
    system->OnClose();
    EXPECT_FALSE(needToShowRateUs.Value());
    EXPECT_EQ(showUpTime.Value(), std::vector<std::int32_t>{1800});
    // Exactly on the remaining threshold, which is enough. The flag has to be down before this
    // update, because a prompt still waiting would hold the list.
    playTime.SetValue(1800);
    system->OnUpdate(1.0f / 60.0f);
    EXPECT_TRUE(needToShowRateUs.Value()) << "the next threshold brings the prompt back";
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::RateUs
