/*
 * Drives a PelliverMediator against a fake ad network and checks both directions: which network
 * calls follow from consents, config and ad requests, and which mediator and tracked events follow
 * from the network's callbacks. A test builds the mediator through Make, or through Started when
 * the network must already have answered. Callbacks are raised by hand, so nothing arrives until a
 * test sends it. The fake network outlives the mediators and keeps its list of calls, so counts
 * add up over a second Make in the same test.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/sdk/FakeAdNetwork.h"
#include "publisher/ads/pelliver/PelliverMediator.h"
#include "publisher/core/config/Config.h"
#include "publisher/core/native/MainThreadDispatcher.h"
#include "publisher/core/properties/Properties.h"
#include "tests/publisher/ads/AdsFixture.h"

namespace Quenmark {
namespace {

using Names = std::vector<std::string>;
using hm::sdk::AdNetworkError;

class PelliverMediatorTest : public test::AdsFixture {
protected:
    PelliverMediatorTest() { UseAppKeys({{"android", "key-android"}, {"android_coppa", "key-android-kids"}}); }
    ~PelliverMediatorTest() override {
        // The mediator is destroyed before the dispatcher and the config are reset, so its
        // teardown still meets the state it ran with.
        mediator.reset();
        MainThreadDispatcher::ResetForTests();
        Config::ResetForTests();
    }

    // Installs a new config instead of adding to the current one, so a key missing from the list
    // is absent afterwards.
    static void UseAppKeys(std::vector<ConfigItem> keys) {
        auto config = std::make_unique<Config>();
        config->serialisedData = {{{ConfigKeys::Ads, "wendral", "app_key"}, std::move(keys)}};
        Config::SetInstanceForTests(std::move(config));
    }

    // On a second call the new mediator is constructed before the assignment destroys the old one,
    // so for a moment both exist over the same network.
    PelliverMediator& Make() {
        mediator = std::make_unique<PelliverMediator>(network);
        return *mediator;
    }
    // Initialize alone leaves the mediator waiting; the completed event finishes the start.
    // Tracked events are cleared so that tests compare only what they cause, but the network's
    // calls are kept, which is why tests filter those by prefix.
    PelliverMediator& Started() {
        Make().Initialize();
        network.Events().SdkInitializationCompleted.RaiseIsolated("test");
        tracker->events.clear();
        return *mediator;
    }

    // The child-directed flags in the order they were set.
    std::vector<std::string> FlagValues() const {
        std::vector<std::string> values;
        for (const std::string& key : network.metaDataOrder) values.push_back(key + "=" + network.metaData.at(key));
        return values;
    }

    hm::sdk::FakeAdNetwork network;
    std::unique_ptr<PelliverMediator> mediator;
};

TEST_F(PelliverMediatorTest, InitializeStartsTheNetworkWithTheAnswersGiven) {
    SDK::Age13OrAboveConsent().SetValue(true);
    SDK::AdTargetingConsent().SetValue(true);
    PelliverMediator& ads = Make();
    // Construction makes this one call and no other; consents, flags and the app key wait for
    // Initialize.
    EXPECT_EQ(network.calls, (Names{"SetClientSideCallbacks true"}));
    ads.Initialize();
    EXPECT_EQ(network.consent, true);
    EXPECT_EQ(network.metaData.at("is_child_directed"), "false");
    EXPECT_EQ(network.metaData.at("Pangle_COPPA"), "0");
    EXPECT_EQ(network.CallsStartingWith("Init"), (Names{"Init key-android"}));
    EXPECT_EQ(network.CallsStartingWith("ShouldTrackNetworkState"), (Names{"ShouldTrackNetworkState true"}));
    EXPECT_TRUE(network.CallsStartingWith("ValidateIntegration").empty()) << "neither a test device nor sandbox";
    EXPECT_FALSE(ads.Initialized().IsComplete());

    ads.Initialize();  // again before the network answered: its callbacks are not doubled
    EXPECT_EQ(network.Events().SdkInitializationCompleted.Count(), 1u);
    network.Events().SdkInitializationCompleted.RaiseIsolated("test");
    EXPECT_TRUE(ads.Initialized().IsComplete());
    ads.Initialize();
    // The first two Initialize calls each sent an Init, since the network had not answered yet.
    // The third came after the completion and sent none, so the count stays at 2.
    EXPECT_EQ(network.CallsStartingWith("Init").size(), 2u) << "nothing once the network has started";

    // The new mediator has not started yet, so its Initialize goes through the whole start again.
    // The list held no ValidateIntegration before, so the 1 comes from this start alone.
    SDK::Properties().SetDeviceIsTest(true);
    Make().Initialize();
    EXPECT_EQ(network.CallsStartingWith("ValidateIntegration").size(), 1u) << "a test device runs the check";
}

TEST_F(PelliverMediatorTest, UnderThirteenTheChildFlagsAreSetAndTheKidsKeyFallsBackToThePlainOne) {
    SDK::Age13OrAboveConsent().SetValue(false);
    Make().Initialize();
    std::vector<std::string> expected;
    // Pangle_COPPA takes 0 or 1 where the other flags take false or true, so under thirteen it
    // becomes "Pangle_COPPA=1" beside "is_child_directed=true".
    for (const std::string& key : PelliverMediator::ChildFlagKeys())
        expected.push_back(key + "=" + (key == "Pangle_COPPA" ? "1" : "true"));
    EXPECT_EQ(FlagValues(), expected);
    // The expected list is built from ChildFlagKeys itself, so a key dropped there would vanish
    // from both sides; the fixed size catches that.
    EXPECT_EQ(expected.size(), 18u);
    EXPECT_EQ(mediator->PelliverAppKey(), "key-android-kids");

    // The key is worked out at each call from the current config and age answer, so one mediator
    // serves all the cases. A blank kids key counts as missing.
    for (const std::string& blank : {std::string(""), std::string("  \t")}) {
        UseAppKeys({{"android", "key-android"}, {"android_coppa", blank}});
        EXPECT_EQ(mediator->PelliverAppKey(), "key-android") << "'" << blank << "'";
    }
    UseAppKeys({{"android", "key-android"}});
    EXPECT_EQ(mediator->PelliverAppKey(), "key-android");
    // Both keys are configured again here, so only the age answer can keep the kids key out.
    SDK::Age13OrAboveConsent().SetValue(true);
    UseAppKeys({{"android", "key-android"}, {"android_coppa", "key-android-kids"}});
    EXPECT_EQ(mediator->PelliverAppKey(), "key-android") << "13 or older never gets the kids key";
}

TEST_F(PelliverMediatorTest, LaterAnswersReachTheNetworkAtOnce) {
    // Unanswered at the start: the first answers are passed when they come.
    Make().Initialize();
    // With no answers Initialize passes nothing at all, rather than a default consent or default
    // flags.
    EXPECT_FALSE(network.consent.has_value());
    EXPECT_TRUE(network.metaData.empty());
    SDK::Age13OrAboveConsent().SetValue(false);
    EXPECT_EQ(network.metaData.at("is_child_directed"), "true");
    EXPECT_EQ(network.metaData.at("Pangle_COPPA"), "1");

    // Answered already, then changed in the settings in the same run.
    SDK::Age13OrAboveConsent().SetValue(true);
    // The new answer overwrites the flags under the same keys; they are not removed.
    EXPECT_EQ(network.metaData.at("is_child_directed"), "false");
    EXPECT_EQ(network.metaData.at("Pangle_COPPA"), "0");
    SDK::AdTargetingConsent().SetValue(true);
    EXPECT_EQ(network.consent, true);
    SDK::AdTargetingConsent().SetValue(false);
    EXPECT_EQ(network.consent, false) << "a withdrawal counts at once";

    // Gone with the mediator.
    mediator.reset();
    // The last value the network received was false. A subscription that outlived the mediator
    // would turn it to true here.
    SDK::AdTargetingConsent().SetValue(true);
    EXPECT_EQ(network.consent, false);
}

// The state at Initialize decides: a consent that is enabled and answered under thirteen only
// afterwards still sends no flags to this mediator's network.
TEST_F(PelliverMediatorTest, WithTheAgeConsentDisabledNoChildFlagsAreSent) {
    SDK::Age13OrAboveConsent().SetEnabled(false);
    Make().Initialize();
    SDK::Age13OrAboveConsent().SetEnabled(true);
    SDK::Age13OrAboveConsent().SetValue(false);
    EXPECT_TRUE(network.metaData.empty());
}

// A banner needs no ShowAd after loading: the loaded callback alone makes it showing, counts one
// watched ad and tracks the view and the completion. ShowAd reaches the network only once the
// banner has been hidden.
TEST_F(PelliverMediatorTest, ABannerThatLoadsCountsAsShownAndHidesAndShowsAgain) {
    PelliverMediator& ads = Started();
    ads.LoadAd(AdType::Banner, std::nullopt, BannerSize::Large, BannerPosition::Top);
    EXPECT_EQ(network.CallsStartingWith("LoadBanner"), (Names{"LoadBanner Large 1"}));
    // The request has gone out but the network has not answered, so the banner is not ready yet.
    EXPECT_FALSE(ads.IsAdReadyToBeShown(AdType::Banner, std::nullopt, false));
    network.Events().BannerLoaded.RaiseIsolated("test");
    EXPECT_EQ(TakeNames(), (Names{"ad_will_load", "ad_did_load", "ad_view", "ad_complete"}));
    EXPECT_TRUE(ads.BannerAvailable());
    EXPECT_TRUE(ads.BannerShowing());
    EXPECT_EQ(ads.AdWatch(), 1);

    ads.ShowAd(AdType::Banner, std::nullopt);
    EXPECT_TRUE(network.CallsStartingWith("DisplayBanner").empty()) << "already on screen";
    ads.HideAd(AdType::Banner, std::nullopt);
    EXPECT_FALSE(ads.BannerShowing());
    ads.ShowAd(AdType::Banner, std::nullopt);
    EXPECT_EQ(network.CallsStartingWith("DisplayBanner").size(), 1u);
    network.Events().BannerScreenPresented.RaiseIsolated("test");
    // Hiding kept the banner, so ShowAd could bring it back without a load. Destroying ends both
    // available and showing.
    ads.DestroyAd(AdType::Banner, std::nullopt);
    EXPECT_FALSE(ads.BannerAvailable());
    EXPECT_FALSE(ads.BannerShowing());
    EXPECT_EQ(network.CallsStartingWith("DestroyBanner").size(), 1u);
    EXPECT_FALSE(ads.IsAdReadyToBeShown(AdType::Banner, std::nullopt, false));
}

TEST_F(PelliverMediatorTest, OnlyBannersHideOrDestroyAndAutomaticTypesAreNotLoaded) {
    PelliverMediator& ads = Started();
    std::vector<std::string> failures;
    // Both signals write to one list, so the comparison also checks the order: the hide's message
    // first, then the destroy's.
    ads.OnAdFailedHide().Subscribe([&](AdType, const Placement&, const std::string& e) { failures.push_back(e); });
    ads.OnAdFailedDestroy().Subscribe([&](AdType, const Placement&, const std::string& e) { failures.push_back(e); });
    ads.HideAd(AdType::Interstitial, std::nullopt);
    ads.DestroyAd(AdType::RewardedVideo, std::nullopt);
    EXPECT_EQ(failures,
              (Names{"Ad type: Interstitial does not support hide", "Ad type: RewardedVideo does not support destroy"}));
    EXPECT_EQ(TakeNames(), (Names{"ad_failed_hide", "ad_failed_destroy"}));

    ads.LoadAd(AdType::RewardedVideo, std::nullopt, BannerSize::Banner, BannerPosition::Bottom);
    // The cast gives a size the mediator does not recognise, which ends in a warning before any
    // banner is requested.
    ads.LoadAd(AdType::Banner, std::nullopt, static_cast<BannerSize>(7), BannerPosition::Bottom);
    EXPECT_TRUE(log->Contains(hm::core::LogLevel::Warning, "Attempted to load ad type that is controlled automatically"));
    EXPECT_TRUE(log->Contains(hm::core::LogLevel::Warning, "Banner Size not recognized"));
    // The prefix matches LoadBanner as well as other load calls, so an empty list rules out both
    // requests.
    EXPECT_TRUE(network.CallsStartingWith("Load").empty());
    EXPECT_TRUE(ads.IsLoadingAutomatic(AdType::RewardedVideo));
    EXPECT_TRUE(ads.IsLoadingAutomatic(AdType::Offerwall));
    EXPECT_FALSE(ads.IsLoadingAutomatic(AdType::Interstitial));
    EXPECT_FALSE(ads.IsLoadingAutomatic(AdType::Banner));
}

// The interstitial callbacks carry no placement. ShowAd makes "level_end" the active one, the
// mediator adds it to the events it raises, and the close releases it.
TEST_F(PelliverMediatorTest, NetworkCallbacksBecomeTheMediatorsEventsWithTheActivePlacement) {
    PelliverMediator& ads = Started();
    std::vector<std::string> seen;
    ads.OnAdDidShow().Subscribe([&](AdType, const Placement& p) { seen.push_back("show " + p.value_or("null")); });
    ads.OnAdFailedShow().Subscribe(
        [&](AdType, const Placement& p, const std::string& e) { seen.push_back("failed " + p.value_or("null") + " " + e); });

    network.interstitialReady = true;
    ads.ShowAd(AdType::Interstitial, "level_end");
    EXPECT_EQ(network.CallsStartingWith("ShowInterstitial"), (Names{"ShowInterstitial level_end"}));
    network.Events().InterstitialOpened.RaiseIsolated("test");
    // Number and text are joined, so 509 and "No fill" reach the listeners as "509 : No fill".
    network.Events().InterstitialShowFailed.RaiseIsolated("test", AdNetworkError{509, "No fill"});
    network.Events().InterstitialClosed.RaiseIsolated("test");
    EXPECT_EQ(seen, (Names{"show level_end", "failed level_end 509 : No fill"}));
    EXPECT_TRUE(ads.ActivatedPlacements().at(AdType::Interstitial).empty()) << "released by the close";
    // ad_complete stands before ad_failed_show, so the opening already completed the interstitial.
    // The rewarded video below completes with its reward, without having been opened.
    EXPECT_EQ(TakeNames(), (Names{"ad_opportunity", "ad_will_show", "ad_view", "ad_complete", "ad_failed_show", "ad_closed"}));

    ads.ShowAd(AdType::RewardedVideo, std::nullopt);
    EXPECT_EQ(network.CallsStartingWith("ShowRewardedVideo"), (Names{"ShowRewardedVideo"}));
    // This test adds no will-reward handler, so the list ends at ad_will_reward. The offerwall
    // test adds one and gets ad_did_reward as well.
    network.Events().RewardedVideoRewarded.RaiseIsolated("test", hm::sdk::AdNetworkPlacement{.name = "DefaultRewardedVideo", .rewardName = "Reward", .rewardAmount = 1});
    EXPECT_EQ(TakeNames(), (Names{"ad_opportunity", "ad_will_show", "ad_complete", "ad_will_reward"}));
}

TEST_F(PelliverMediatorTest, OfferwallCreditsBecomeTheRewardAndUnreadableOnesFail) {
    PelliverMediator& ads = Started();
    std::optional<EconomyChange> intended;
    // The handler accepts the reward unchanged in an already finished task, so ad_did_reward can
    // follow within the same raise.
    ads.AddOnAdWillReward([&](AdType, const Placement&, const std::optional<EconomyChange>& reward) {
        intended = reward;
        return hm::tasks::FromResult(reward);
    });
    // The amounts arrive as text. One credit makes two changes to the item "credits": 10 under
    // awarded_credits and 25 under total_credits.
    network.Events().OfferwallCredited.RaiseIsolated("test", {{"credits", "10"}, {"totalCredits", "25"}});
    ASSERT_TRUE(intended.has_value());
    EXPECT_EQ(intended->ItemChanges().at("awarded_credits"), EconomyItem("credits", "awarded_credits", 10));
    EXPECT_EQ(intended->ItemChanges().at("total_credits"), EconomyItem("credits", "total_credits", 25));
    EXPECT_EQ(TakeNames(), (Names{"offerwall_complete", "ad_will_reward", "ad_did_reward"}));

    std::vector<std::string> failures;
    ads.OnAdFailedReward().Subscribe([&](AdType, const Placement&, const std::string& e) { failures.push_back(e); });
    // Cleared so that the first credit's value cannot be taken for a grant from the calls below.
    intended.reset();
    // "ten" is not a number, so the whole credit is refused although its total of 25 could be
    // read.
    network.Events().OfferwallCredited.RaiseIsolated("test", {{"credits", "ten"}, {"totalCredits", "25"}});
    network.Events().OfferwallCreditsFailed.RaiseIsolated("test", AdNetworkError{520, "Server down"});
    EXPECT_FALSE(intended.has_value()) << "nothing is granted for a credit that cannot be read";
    EXPECT_EQ(failures, (Names{"Offerwall credits could not be read", "520 : Server down"}));
}

TEST_F(PelliverMediatorTest, PaidImpressionsAreTrackedOnTheMainThreadAndFreeOnesNot) {
    StartEngine();
    MainThreadDispatcher::Setup();
    Started();
    hm::sdk::ImpressionData paid;
    paid.adUnit = "rewarded_video";
    paid.adNetwork = "hollowmere_local";
    paid.revenue = 0.002;
    // The copies differ from the paid impression in revenue alone, 0.0 here and unset in the next,
    // so revenue must be what keeps them out.
    hm::sdk::ImpressionData free = paid;
    free.revenue = 0.0;
    hm::sdk::ImpressionData unknown = paid;
    unknown.revenue.reset();

    // From the network's own thread.
    std::thread networkThread([&] {
        // Null data has to be passed over too. The paid impression comes last, so an earlier entry
        // that broke the handling would leave ad_on_impression missing. The cast gives the braced
        // list one element type, which a bare nullptr would prevent.
        for (const hm::sdk::ImpressionData* data : {&free, &unknown, static_cast<hm::sdk::ImpressionData*>(nullptr), &paid})
            network.Events().ImpressionSucceeded.RaiseIsolated("network", data);
    });
    // After the join all four callbacks have returned, so an empty tracker is a result and not a
    // matter of timing. RunFrame then carries the waiting work over.
    networkThread.join();
    EXPECT_TRUE(tracker->events.empty()) << "not tracked on the network's thread";
    engine->RunFrame();
    ASSERT_EQ(TakeNames(), (Names{"ad_on_impression"}));
    // TakeNames emptied the tracker, so a second paid impression is raised to have its data at
    // index 0.
    network.Events().ImpressionSucceeded.RaiseIsolated("network", &paid);
    engine->RunFrame();
    const EventData& data = tracker->events.at(0).data;
    EXPECT_EQ(data["revenue"], 0.002);
    EXPECT_EQ(data["lifetime_revenue"], 0.0) << "none given";
    EXPECT_EQ(data["ad_unit"], "rewarded_video");
    EXPECT_EQ(data["ad_network"], "hollowmere_local");
}

}  // namespace
}  // namespace Quenmark
