/*
 * Drives the Advertisement facade against a HeldProvider, so that a show stays open until the test
 * answers or fails it. A show with its real-video switch on raises a start event, sets the time
 * scale to 0, asks the provider, restores the scale and then raises the done event; with the
 * switch off it completes at once with ADS_DISABLED. The tests watch this from three sides: the
 * events vector filled by the handlers of SetUp, the provider's own record of calls, and the time
 * scale shared by facade, provider and frame loop.
 */
#include "services/advertising/Advertisement.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/services/advertising/AdvertisingFixture.h"

namespace Brindlewick::Modules::Advertising {
namespace {

using Skerrow::Globals::GlobalsSaveControl;
using Skerrow::Globals::GlobalVariableBool;
using Skerrow::Globals::GlobalVariableInt;
using Testing::HeldProvider;

class AdvertisementTest : public Testing::AdvertisingFixture {
protected:
    void SetUp() override {
        AdvertisingFixture::SetUp();
        provider.timeScale = &timeScale;
        // Every raise is recorded as "<event> <placement>[ <result>]".
        ads.RewardedStarted().Subscribe([this](const std::string& p) { events.push_back("RewardedStarted " + p); });
        ads.RewardedDone().Subscribe([this](const std::string& p, const AdResultPtr& r) {
            events.push_back("RewardedDone " + p + " " + r->ToString());
        });
        ads.InterstitialStarted().Subscribe(
            [this](const std::string& p) { events.push_back("InterstitialStarted " + p); });
        ads.InterstitialDone().Subscribe([this](const std::string& p, const AdResultPtr& r) {
            events.push_back("InterstitialDone " + p + " " + r->ToString());
        });
        ads.AfterRewardedRequest().Subscribe([this](const std::string& p, const AdResultPtr& r) {
            events.push_back("AfterRewardedRequest " + p + " " + r->ToString());
        });
    }

    GlobalVariableBool interstitialRealVideo{
        {.name = "InterstitialRealVideo", .customKey = "irv", .defaultValue = true}};
    GlobalVariableBool rewardedRealVideo{{.name = "RewardedRealVideo", .customKey = "rrv", .defaultValue = true}};
    GlobalVariableInt rewardedAdCount{{.name = "RewardedAdCount", .customKey = "rac", .defaultValue = 0}};
    HeldProvider provider;
    // Declared after the provider and the variables it is built from, since members are built in
    // declaration order and destroyed in reverse. Tests change the switches after this point and
    // the facade follows, so it reads them at call time.
    Advertisement ads{provider, interstitialRealVideo, rewardedRealVideo, rewardedAdCount, timeScale};
    std::vector<std::string> events;
};

TEST_F(AdvertisementTest, RewardedWithTheRealVideoSwitchOffCompletesAtOnceAndOnlyCounts) {
    rewardedRealVideo.SetValue(false);
    provider.rewardedAvailable = false;
    // The switch outranks the provider: a request that will be granted without an advert is
    // available even when the provider has none.
    EXPECT_TRUE(ads.IsRewardedAvailable()) << "whatever the provider says";

    auto show = ads.ShowRewarded("time_over");
    ASSERT_TRUE(show.IsCompletedSuccessfully());
    const auto* completed = show.Result()->As<AdCompleted>();
    ASSERT_NE(completed, nullptr);
    EXPECT_EQ(completed->AdNetwork(), "ADS_DISABLED");
    EXPECT_EQ(rewardedAdCount.Value(), 1);
    // Start and done events belong to a real advert, so the request event is the only one raised
    // here.
    EXPECT_EQ(events, (std::vector<std::string>{"AfterRewardedRequest time_over Completed(ADS_DISABLED)"}));
    EXPECT_TRUE(provider.calls.empty()) << "no advert";
    EXPECT_EQ(timeScale.scale, 1.0f);
    EXPECT_TRUE(log->Contains("Rewarded video skipped due rewardedRealVideo flag disabled"));
}

TEST_F(AdvertisementTest, InterstitialWithTheRealVideoSwitchOffRaisesNothing) {
    interstitialRealVideo.SetValue(false);
    auto show = ads.ShowInterstitial("level_end");
    ASSERT_TRUE(show.IsCompletedSuccessfully());
    EXPECT_EQ(show.Result()->ToString(), "Completed(ADS_DISABLED)");
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(rewardedAdCount.Value(), 0);
    EXPECT_TRUE(provider.calls.empty());
    EXPECT_TRUE(log->Contains("Interstitial video skipped due interstitialRealVideo flag disabled"));
}

TEST_F(AdvertisementTest, ARealRewardedAdvertRunsWithGameTimeStoppedBetweenItsEvents) {
    // A scale other than the default 1 tells putting back the earlier value apart from merely
    // setting 1.
    timeScale.scale = 1.5f;
    std::vector<float> scaleAtEvent;
    // These handlers read the scale while the event is being raised; a check after the call would
    // see only the paused or the restored value.
    ads.RewardedStarted().Subscribe([&](const std::string&) { scaleAtEvent.push_back(timeScale.scale); });
    ads.RewardedDone().Subscribe(
        [&](const std::string&, const AdResultPtr&) { scaleAtEvent.push_back(timeScale.scale); });

    auto show = ads.ShowRewarded("revive");
    EXPECT_FALSE(show.IsCompleted());
    EXPECT_EQ(timeScale.scale, 0.0f) << "game time stands still while the advert is up";
    EXPECT_EQ(provider.scaleAtShow, (std::vector<float>{0.0f}));
    EXPECT_EQ(ads.RunningAdverts(), 1);

    // No Step follows, so the facade's continuation has to run inside Answer: scale restored, then
    // the done event, then the request event.
    provider.Answer(AdResult::Canceled("net"));
    ASSERT_TRUE(show.IsCompletedSuccessfully());
    EXPECT_TRUE(show.Result()->Is<AdCanceled>());
    EXPECT_EQ(timeScale.scale, 1.5f);
    EXPECT_EQ(scaleAtEvent, (std::vector<float>{1.5f, 1.5f})) << "start before the pause, done after it";
    EXPECT_EQ(events, (std::vector<std::string>{"RewardedStarted revive", "RewardedDone revive Canceled(net)",
                                                "AfterRewardedRequest revive Canceled(net)"}));
    EXPECT_EQ(rewardedAdCount.Value(), 0) << "only switched-off requests count";
}

TEST_F(AdvertisementTest, AProviderThatFailsGetsTheTimeScaleBackAndNoDoneEvent) {
    timeScale.scale = 0.5f;
    auto rewarded = ads.ShowRewarded("revive");
    // Fail faults the task, and the facade has to restore the scale on that path too; otherwise
    // the game would stay at 0 after a failed advert.
    provider.Fail("network gone");
    ASSERT_TRUE(rewarded.IsFaulted());
    EXPECT_THROW(rewarded.Result(), std::runtime_error) << "the failure reaches the caller unchanged";
    EXPECT_EQ(timeScale.scale, 0.5f);

    auto interstitial = ads.ShowInterstitial("level_end");
    EXPECT_EQ(timeScale.scale, 0.0f);
    provider.Fail("network gone");
    EXPECT_THROW(interstitial.Result(), std::runtime_error);
    EXPECT_EQ(timeScale.scale, 0.5f);
    // Only the two start events are there: a fault raises neither a done event nor
    // AfterRewardedRequest.
    EXPECT_EQ(events, (std::vector<std::string>{"RewardedStarted revive", "InterstitialStarted level_end"}));
    EXPECT_EQ(ads.RunningAdverts(), 0);
}

// Overlapping shows may end in either order; time runs again only after the last one.
TEST_F(AdvertisementTest, OverlappingAdvertsRestoreTheScaleFromBeforeTheFirstWhicheverEndsFirst) {
    // The value is an index into the provider's open shows, where the rewarded show stands at 0
    // and the interstitial at 1.
    for (const size_t firstToEnd : {size_t{0}, size_t{1}}) {
        SCOPED_TRACE(firstToEnd == 0 ? "first ends first" : "second ends first");
        timeScale.scale = 1.0f;
        auto a = ads.ShowRewarded("a");
        auto b = ads.ShowInterstitial("b");
        // The second show starts at scale 0. Were that 0 saved as its value to restore, the last
        // show to end could leave the game stopped, so the 1.0 seen by the first must be kept for
        // both.
        EXPECT_EQ(provider.scaleAtShow.back(), 0.0f);
        provider.Answer(AdResult::Completed("net"), firstToEnd);
        EXPECT_EQ(timeScale.scale, 0.0f) << "one advert is still up";
        // One show is left by now, and it stands at index 0 whichever was answered above.
        provider.Answer(AdResult::Completed("net"));
        EXPECT_EQ(timeScale.scale, 1.0f);
        EXPECT_TRUE(a.IsCompletedSuccessfully());
        EXPECT_TRUE(b.IsCompletedSuccessfully());
    }
}

TEST_F(AdvertisementTest, ThrowingHandlersAreLoggedAndTheOtherHandlersStillRun) {
    // Subscribed after the recorders of SetUp, so the recorders come first and these next.
    std::vector<std::string> later;
    // Sits between the recorder and the next handler, so the check on later shows that a throw
    // does not end the raise.
    ads.RewardedStarted().Subscribe([](const std::string&) { throw std::runtime_error("start handler broke"); });
    ads.RewardedStarted().Subscribe([&](const std::string&) { later.push_back("started"); });

    auto show = ads.ShowRewarded("revive");
    ASSERT_EQ(provider.calls, (std::vector<std::string>{"ShowRewarded revive"})) << "the advert goes on";
    provider.Answer(AdResult::Completed("net"));
    EXPECT_EQ(later, (std::vector<std::string>{"started"}));
    EXPECT_TRUE(log->ContainsFragment("start handler broke"));
    EXPECT_EQ(events.back(), "AfterRewardedRequest revive Completed(net)");
}

TEST_F(AdvertisementTest, AThrowingRewardedDoneHandlerSuppressesAfterRewardedRequest) {
    int laterDoneHandlers = 0;
    ads.RewardedDone().Subscribe(
        [](const std::string&, const AdResultPtr&) { throw std::runtime_error("done broke"); });
    // Runs although the handler before it threw. What the throw does stop is the
    // AfterRewardedRequest raise that would follow; the recorder of SetUp ran earlier, so
    // RewardedDone itself is still in the list.
    ads.RewardedDone().Subscribe([&](const std::string&, const AdResultPtr&) { ++laterDoneHandlers; });

    auto show = ads.ShowRewarded("revive");
    provider.Answer(AdResult::Completed("net"));
    ASSERT_TRUE(show.IsCompletedSuccessfully()) << "the caller still gets the result";
    EXPECT_EQ(show.Result()->ToString(), "Completed(net)");
    EXPECT_EQ(events, (std::vector<std::string>{"RewardedStarted revive", "RewardedDone revive Completed(net)"}));
    EXPECT_EQ(laterDoneHandlers, 1);
    EXPECT_TRUE(log->ContainsFragment("done broke"));
}

TEST_F(AdvertisementTest, ASaveRequestedAtTheStartIsWrittenBeforeTheAdvertPlays) {
    GlobalVariableInt gems({.name = "Gems", .customKey = "gems", .defaultValue = 5, .autoSave = true});
    // 9 differs from the default 5, so finding it in the store proves a write.
    gems.SetValue(9);
    const std::string key = "SKERROW__GLOBALS_VARIABLES_gems";
    // The request is made inside the start event, the last moment before game time stops. A write
    // that waited for game time to pass would not come until the advert was over.
    ads.RewardedStarted().Subscribe([](const std::string&) { GlobalsSaveControl::Save(); });

    auto show = ads.ShowRewarded("revive");
    ASSERT_EQ(provider.open.size(), 1u) << "the advert is on screen";
    EXPECT_EQ(prefs.GetString(key), "9") << "written before the advert, not a second of game time after it";
    StepSeconds(5);  // the advert is long; game time stands still
    provider.Answer(AdResult::Completed("net"));
    EXPECT_TRUE(show.IsCompletedSuccessfully());
}

TEST_F(AdvertisementTest, ForwardsTheRestAndSwallowsOnlyCacheAndDisableFailures) {
    ads.Initialize();
    ads.ShowBanner();
    ads.HideBanner();
    provider.rewardedAvailable = true;
    EXPECT_TRUE(ads.IsRewardedAvailable());
    provider.rewardedAvailable = false;
    EXPECT_FALSE(ads.IsRewardedAvailable());

    // One flag makes both calls throw, and the provider records a call before throwing, so both
    // still appear in the list below.
    provider.throwOnCache = true;
    EXPECT_NO_THROW(ads.CacheInterstitial());
    EXPECT_NO_THROW(ads.DisableInterstitialsForever());
    EXPECT_TRUE(log->ContainsFragment("cache broke"));
    EXPECT_TRUE(log->ContainsFragment("disable broke"));
    EXPECT_EQ(provider.calls, (std::vector<std::string>{"Initialize", "ShowBanner", "HideBanner", "CacheInterstitial",
                                                        "DisableInterstitialsForever"}));
}

}  // namespace
}  // namespace Brindlewick::Modules::Advertising
