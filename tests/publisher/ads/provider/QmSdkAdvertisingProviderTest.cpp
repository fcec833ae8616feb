/*
 * Exercises QmSdkAdvertisingProvider over a TestMediator selected through Ads, with the network's
 * answers sent by hand. A show returns a task: a refused one is already finished, while an
 * accepted one reaches the mediator at the next frame and is settled by a later pass of the
 * scheduler. Tests therefore alternate between network callbacks and Step. Text turns the task
 * into a string that can be compared.
 */
#include <gtest/gtest.h>

#include "foundation/globals/GlobalVariables.h"
#include "foundation/globals/GlobalsSaveControl.h"
#include "foundation/globals/GlobalsUpdater.h"
#include "foundation/savegame/GameSaver.h"
#include "foundation/savegame/PlayerPrefs.h"
#include "platform/reactive/Runtime.h"
#include "publisher/ads/provider/QmSdkAdvertisingProvider.h"
#include "tests/publisher/ads/AdsFixture.h"

namespace Brindlewick::Modules::Advertising::QmSdkProvider {
namespace {

using Quenmark::AdType;
using Quenmark::Ads;
using Quenmark::test::TestMediator;

class QmSdkAdvertisingProviderTest : public Quenmark::test::AdsFixture {
protected:
    QmSdkAdvertisingProviderTest() {
        Skerrow::Globals::GlobalsUpdater::Reset();
        Skerrow::Globals::GlobalsSaveControl::Reset();
        SaveGame::GameSaver::Configure({nullptr, &savedPrefs, {}});
        SaveGame::GameSaver::Load();
        // The mediator is inserted and selected before the provider's Initialize, so the provider
        // finds it in place.
        Ads::InsertAdMediator<TestMediator>(0);
        Ads::SelectMediator();
        // Gives null if another mediator was selected; the first test asserts on this.
        mediator = dynamic_cast<TestMediator*>(Ads::Mediator());
        provider.Initialize();
    }
    ~QmSdkAdvertisingProviderTest() override {
        hm::tasks::Scheduler::ResetForTests();
        Skerrow::Globals::GlobalsSaveControl::Reset();
        Skerrow::Globals::GlobalsUpdater::Reset();
        SaveGame::GameSaver::Reset();
        hm::reactive::ResetForTests();
    }

    // The frame count rises before the update, so each pass of the scheduler sees a new frame and
    // waits counted in frames move on by one.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            ++frame.frameCount;
            hm::tasks::Scheduler::Update(frame);
        }
    }
    static std::string Text(const hm::tasks::Task<AdResultPtr>& show) {
        // A task that ended with an exception reads as "running" too, since only a successful one
        // has a result to print.
        if (!show.IsCompletedSuccessfully()) return "running";
        return show.Result()->ToString();
    }

    SaveGame::MemoryPlayerPrefs savedPrefs;
    hm::tasks::FrameTime frame;
    // Declared ahead of the provider built with it. A later SetValue is seen by that provider.
    Skerrow::Globals::GlobalVariableBool caching{{.name = "InterstitialCaching", .customKey = "ic", .defaultValue = true}};
    QmSdkAdvertisingProvider provider{"QmSdkAdvertising", caching};
    TestMediator* mediator = nullptr;
};

TEST_F(QmSdkAdvertisingProviderTest, ARewardedAdvertCompletesWhenRewardedAndClosed) {
    ASSERT_NE(mediator, nullptr);
    EXPECT_EQ(mediator->calls, (std::vector<std::string>{"Initialize"}));
    EXPECT_TRUE(mediator->HasRewardHandler());
    EXPECT_TRUE(provider.IsRewardedAvailable());

    auto show = provider.ShowRewarded("revive");
    EXPECT_TRUE(provider.IsAdShown());
    EXPECT_FALSE(provider.IsRewardedAvailable()) << "one advert at a time";
    EXPECT_EQ(Text(provider.ShowRewarded("revive")), "Canceled(SKIP - rewarded running)");
    EXPECT_EQ(Text(provider.ShowInterstitial("level_end")), "Canceled(SKIP - rewarded running)");
    // The one call is Initialize; the accepted show is not among the calls yet, and the two
    // refused ones never will be.
    EXPECT_EQ(mediator->calls.size(), 1u) << "the show waits a frame";
    Step();
    EXPECT_EQ(mediator->calls.back(), "Show RewardedVideo");
    mediator->NetworkDidShow(AdType::RewardedVideo, std::nullopt);
    mediator->NetworkRewards(AdType::RewardedVideo, std::nullopt);
    mediator->NetworkClosed(AdType::RewardedVideo, std::nullopt);
    // Shown, rewarded and closed have all been reported, yet the callbacks do not finish the task
    // themselves; the next frame does.
    EXPECT_EQ(Text(show), "running");
    Step();
    EXPECT_EQ(Text(show), "Completed(loading)");
    EXPECT_FALSE(provider.IsAdShown());
    EXPECT_TRUE(provider.IsRewardedAvailable());
    const std::vector<std::string> names = tracker->Names();
    EXPECT_NE(std::find(names.begin(), names.end(), "ad_did_reward"), names.end()) << "the reward is granted";
}

TEST_F(QmSdkAdvertisingProviderTest, ARewardWithinFiveFramesOfTheCloseStillCounts) {
    struct Case {
        int framesBeforeReward;
        const char* result;
    };
    // Case 4 makes one Step after the close and three in the loop, so the reward comes 4 frames
    // late and counts. Case 6 makes one and five, which is past the window. Both use one provider,
    // so the second show also needs the first to have ended.
    for (const Case c : {Case{4, "Completed(loading)"}, Case{6, "Canceled(loading)"}}) {
        auto show = provider.ShowRewarded("store_video");
        Step();
        mediator->NetworkClosed(AdType::RewardedVideo, std::nullopt);
        Step();
        for (int i = 1; i < c.framesBeforeReward; ++i) Step();
        mediator->NetworkRewards(AdType::RewardedVideo, std::nullopt);
        // Six more frames outlast the window, so the task is finished in either case.
        Step(6);
        EXPECT_EQ(Text(show), c.result) << c.framesBeforeReward << " frames";
    }
}

TEST_F(QmSdkAdvertisingProviderTest, AFailedShowEndsWithItsErrorAndNoAdvertIsNoFill) {
    // Reported inside ShowAd, as a network without fill does.
    const auto failAtOnce = [this](AdType type, const Quenmark::Placement&) {
        mediator->NetworkFailedShow(type, "509 : No advert to show");
    };
    const hm::core::SignalToken token = mediator->OnAdWillShow().Subscribe(failAtOnce);
    auto show = provider.ShowRewarded("revive");
    EXPECT_EQ(Text(show), "running");
    // This single frame starts the show, takes in the failure raised from within it and settles
    // the task.
    Step();
    EXPECT_EQ(Text(show), "NotAvailable(509 : No advert to show)") << "at the next frame";
    EXPECT_FALSE(provider.IsAdShown());
    mediator->OnAdWillShow().Unsubscribe(token);

    mediator->ready = false;
    EXPECT_FALSE(provider.IsRewardedAvailable()) << "not yet recomputed";
    provider.RefreshRewardedAvailability();
    EXPECT_FALSE(provider.IsRewardedAvailable());
    // With no advert ready the refusal is there on return, without a Step.
    EXPECT_EQ(Text(provider.ShowRewarded("revive")), "NotAvailable(NO_FILL)");
    EXPECT_EQ(Text(provider.ShowInterstitial("level_end")), "NotAvailable(NO_FILL)");
}

TEST_F(QmSdkAdvertisingProviderTest, InterstitialsAreCachedOnceAndShownWhileCachingIsOn) {
    provider.CacheInterstitial();
    provider.CacheInterstitial();
    EXPECT_EQ(mediator->calls, (std::vector<std::string>{"Initialize", "Load Interstitial"})) << "asked once";
    // The flag answers questions about readiness, while the callback reports the end of the load.
    mediator->interstitialReady = true;
    mediator->NetworkDidLoad(AdType::Interstitial);

    auto show = provider.ShowInterstitial("level_end");
    Step();
    EXPECT_EQ(mediator->calls.back(), "Show Interstitial");
    mediator->NetworkClosed(AdType::Interstitial, std::nullopt);
    Step();
    // An interstitial completes on its close alone; there is no reward to wait for.
    EXPECT_EQ(Text(show), "Completed(loading)");
    EXPECT_FALSE(provider.InterstitialLoadingOrLoaded()) << "the close uses it up";

    // The mediator still reports an interstitial as ready, so the switch alone causes the refusal.
    // It is read at each call, not just at Initialize.
    caching.SetValue(false);
    EXPECT_EQ(Text(provider.ShowInterstitial("level_end")), "Canceled(SKIP - caching disabled)") << "even when loaded";
    provider.CacheInterstitial();
    EXPECT_EQ(mediator->calls.back(), "Show Interstitial") << "nothing loaded while caching is off";
}

TEST_F(QmSdkAdvertisingProviderTest, ALoadFailureAllowsTheNextCacheAndTheDeviceSwitchStopsInterstitials) {
    provider.CacheInterstitial();
    mediator->NetworkFailedLoad(AdType::Interstitial, "509 : No fill");
    EXPECT_FALSE(provider.InterstitialLoadingOrLoaded());
    provider.CacheInterstitial();
    // The three calls are Initialize and two loads: the failure ended the loading state, so the
    // second request went through.
    EXPECT_EQ(mediator->calls.size(), 3u);

    // The second load fails as well, so a load still under way cannot be the reason why the next
    // request is ignored.
    mediator->NetworkFailedLoad(AdType::Interstitial, "509 : No fill");
    prefs.SetInt(QmSdkAdvertisingProvider::kInterstitialDisabledKey, 1);
    mediator->interstitialReady = true;
    provider.CacheInterstitial();
    EXPECT_EQ(mediator->calls.size(), 3u) << "never loaded";
    EXPECT_EQ(Text(provider.ShowInterstitial("level_end")), "Canceled(SKIP - interstitials disabled)");

    // Set back to 0 first, so the 1 read at the end must have been written by
    // DisableInterstitialsForever.
    prefs.SetInt(QmSdkAdvertisingProvider::kInterstitialDisabledKey, 0);
    EXPECT_FALSE(QmSdkAdvertisingProvider::InterstitialDisabled());
    provider.DisableInterstitialsForever();
    EXPECT_EQ(prefs.GetInt(QmSdkAdvertisingProvider::kInterstitialDisabledKey), 1);
}

TEST_F(QmSdkAdvertisingProviderTest, APublisherLayerThatDoesNotLoadRewardedAdvertsIsAnError) {
    // Replaces the selected mediator with a fresh one. The fixture's own pointer no longer names
    // the selected mediator and is not used from here on.
    Ads::ResetForTests();
    Ads::InsertAdMediator<TestMediator>(0);
    Ads::SelectMediator();
    // Has to be set before Initialize, which is where the provider checks it and logs the error.
    dynamic_cast<TestMediator*>(Ads::Mediator())->automaticRewarded = false;
    QmSdkAdvertisingProvider other{"Other", caching};
    other.Initialize();
    EXPECT_TRUE(log->Contains(hm::core::LogLevel::Error, "[QmSdkAdvertisingProvider] Rewarded ads not loading automatically"));
}

}  // namespace
}  // namespace Brindlewick::Modules::Advertising::QmSdkProvider
