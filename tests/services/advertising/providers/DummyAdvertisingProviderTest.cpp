/*
 * Checks the dummy provider, whose adverts are plain waits: two seconds for rewarded, one for
 * interstitial, with the result picked from its settings afterwards. FramesUntilDone drives the
 * shared frame loop and counts, which turns a wait into an exact number of frames at 60 a second.
 * RecordingOverlay notes the order in which shows open and close. The last test puts the provider
 * behind Advertisement, where the pause of game time and the wait on real time have to work
 * together.
 */
#include "services/advertising/providers/DummyAdvertisingProvider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/advertising/Advertisement.h"
#include "tests/services/advertising/AdvertisingFixture.h"

namespace Brindlewick::Modules::Advertising::Providers {
namespace {

class RecordingOverlay final : public IDummyAdvertOverlay {
public:
    // Drops the fraction of the seconds, so 2.0 is recorded as 2.
    void Open(int showId, std::string_view adType, double seconds) override {
        calls.push_back("Open " + std::to_string(showId) + " " + std::string(adType) + " " +
                        std::to_string(static_cast<int>(seconds)));
    }
    void Close(int showId) override { calls.push_back("Close " + std::to_string(showId)); }
    std::vector<std::string> calls;
};

class DummyAdvertisingProviderTest : public Advertising::Testing::AdvertisingFixture {
protected:
    // Frames until `show` completes, at most `limit`.
    int FramesUntilDone(const hm::tasks::Task<AdResultPtr>& show, int limit = 1000) {
        // A show that is already finished gives 0. The limit keeps one that does not complete from
        // hanging the run, and is then the count returned.
        int frames = 0;
        while (!show.IsCompleted() && frames < limit) {
            Step();
            ++frames;
        }
        return frames;
    }
};

TEST_F(DummyAdvertisingProviderTest, ResultsAndRealTimeWaits) {
    struct Case {
        const char* name;
        bool rewarded;
        bool available;
        int expectedFrames;  // at 60 frames a second of real time
        const char* expected;
    };
    // Rewarded waits 2 s * 60 = 120 frames, interstitial 60; a missing advert takes just as long
    // as a shown one.
    const Case cases[] = {
        {"rewarded", true, true, 120, "Completed(dummy_ad_network)"},
        {"rewarded, none available", true, false, 120, "NotAvailable(NO_FILL)"},
        {"interstitial", false, true, 60, "Completed(dummy_ad_network)"},
        {"interstitial, none available", false, false, 60, "NotAvailable(NO_FILL)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DummyAdvertisingProvider dummy("Dummy", {.rewardedAdAvailable = true, .interstitialAdAvailable = true});
        // Paused game time must not hold the wait: it runs on real time.
        timeScale.scale = 0.0f;
        // The show starts while both switches are on, so NotAvailable can come only from the
        // change made below, before the first Step.
        auto show = c.rewarded ? dummy.ShowRewarded("p") : dummy.ShowInterstitial("p");
        // The switch is read after the wait.
        dummy.MutableSettings().rewardedAdAvailable = c.available;
        dummy.MutableSettings().interstitialAdAvailable = c.available;
        EXPECT_EQ(FramesUntilDone(show), c.expectedFrames);
        ASSERT_TRUE(show.IsCompletedSuccessfully());
        EXPECT_EQ(show.Result()->ToString(), c.expected);
    }
    EXPECT_TRUE(log->Contains("Show test rewarded (2 seconds)"));
    EXPECT_TRUE(log->Contains("Show test interstitial (1 second)"));
}

TEST_F(DummyAdvertisingProviderTest, AvailabilityFollowsTheRewardedSwitch) {
    DummyAdvertisingProvider dummy("Dummy", {});
    EXPECT_TRUE(dummy.IsRewardedAvailable());
    dummy.MutableSettings().rewardedAdAvailable = false;
    EXPECT_FALSE(dummy.IsRewardedAvailable());
    EXPECT_EQ(dummy.Name(), "Dummy");
}

TEST_F(DummyAdvertisingProviderTest, OverlappingShowsEachHaveTheirOverlayForTheirWait) {
    DummyAdvertisingProvider dummy("Dummy", {});
    RecordingOverlay overlay;
    dummy.SetOverlay(&overlay);
    auto rewarded = dummy.ShowRewarded("a");
    StepSeconds(0.5);
    auto interstitial = dummy.ShowInterstitial("b");
    // 30 frames of the rewarded wait are gone before this and 60 pass here, leaving 30 of its 120.
    // Overlays are closed by show id, so 2 can close ahead of 1.
    EXPECT_EQ(FramesUntilDone(interstitial), 60);
    EXPECT_FALSE(rewarded.IsCompleted());
    EXPECT_EQ(FramesUntilDone(rewarded), 30);
    EXPECT_EQ(overlay.calls,
              (std::vector<std::string>{"Open 1 Rewarded 2", "Open 2 Interstitial 1", "Close 2", "Close 1"}));
}

TEST_F(DummyAdvertisingProviderTest, BehindTheFacadeGameTimeStandsStillForTheWholeWait) {
    Skerrow::Globals::GlobalVariableBool interstitialRealVideo({.name = "I", .customKey = "i", .defaultValue = true});
    Skerrow::Globals::GlobalVariableBool rewardedRealVideo({.name = "R", .customKey = "r", .defaultValue = true});
    Skerrow::Globals::GlobalVariableInt count({.name = "C", .customKey = "c", .defaultValue = 0});
    DummyAdvertisingProvider dummy("Dummy", {});
    Advertisement ads(dummy, interstitialRealVideo, rewardedRealVideo, count, timeScale);

    auto show = ads.ShowRewarded("revive");
    // A paused frame adds exactly 0, so the two times can be compared for equality without a
    // tolerance.
    const double gameTimeBefore = frame.time;
    EXPECT_EQ(FramesUntilDone(show), 120);
    EXPECT_EQ(frame.time, gameTimeBefore) << "no scaled time passed during the advert";
    EXPECT_EQ(timeScale.scale, 1.0f);
    EXPECT_EQ(show.Result()->ToString(), "Completed(dummy_ad_network)");
}

}  // namespace
}  // namespace Brindlewick::Modules::Advertising::Providers
