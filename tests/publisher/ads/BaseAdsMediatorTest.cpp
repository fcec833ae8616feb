/*
 * Drives BaseAdsMediator directly, without the Ads front, and checks what it tracks and raises for
 * shows, loads, closes, clicks and rewards. Most tests call the mediator or play its network, then
 * compare the batch of event names from `TakeNames()` in order. The watch count lives in the
 * in-memory preferences, which is how a test can seed it or carry it over to a new mediator.
 */
#include <gtest/gtest.h>

#include "platform/engine/prefs/Preferences.h"
#include "platform/tasks/CompletionSource.h"
#include "publisher/core/properties/Properties.h"
#include "tests/publisher/ads/AdsFixture.h"

namespace Quenmark {
namespace {

using Names = std::vector<std::string>;

class BaseAdsMediatorTest : public test::AdsFixture {
protected:
    std::unique_ptr<test::TestMediator> mediator = std::make_unique<test::TestMediator>();

    // Searches from the newest event back, since a name may have been tracked several times. A
    // miss fails the test and returns an empty static, so that the reference stays valid. A found
    // reference points into the tracker's events, so read it before more are tracked or
    // `TakeNames()` clears them.
    const EventData& Last(const std::string& name) const {
        for (auto sent = tracker->events.rbegin(); sent != tracker->events.rend(); ++sent)
            if (sent->name == name) return sent->data;
        ADD_FAILURE() << name << " was not tracked";
        static const EventData none;
        return none;
    }
};

TEST_F(BaseAdsMediatorTest, AShowThatIsNotReadyReportsTheOpportunityAndTheFailureAndNoWillShow) {
    std::vector<std::string> failures;
    mediator->OnAdFailedShow().Subscribe(
        [&](AdType, const Placement&, const std::string& error) { failures.push_back(error); });
    mediator->ready = false;
    mediator->ShowAd(AdType::RewardedVideo, "revive");

    EXPECT_EQ(TakeNames(), (Names{"ad_opportunity", "ad_failed_show"}));
    // Shown again because `TakeNames()` emptied the events that `Last` searches; hence the same
    // failure appears twice in the list below.
    mediator->ShowAd(AdType::RewardedVideo, "revive");
    EXPECT_EQ(Last("ad_opportunity")["is_available"], false);
    EXPECT_EQ(Last("ad_opportunity")["placement_id"], "revive");
    EXPECT_EQ(Last("ad_opportunity")["type"], "RewardedVideo");
    EXPECT_EQ(Last("ad_opportunity")["mediator"], "test");
    EXPECT_EQ(Last("ad_failed_show")["error"], "Show ad could not begin as ad is not ready");
    EXPECT_TRUE(mediator->calls.empty()) << "the network is not asked";

    // The same subscriber hears the network's own show failures, and unsupported types.
    mediator->NetworkFailedShow(AdType::Interstitial, "509 : No advert to show");
    // `ready` is still false here, yet the error speaks of the platform: support is checked before
    // readiness.
    mediator->ShowAd(AdType::Offerwall, std::nullopt);
    EXPECT_EQ(failures, (Names{"Show ad could not begin as ad is not ready", "Show ad could not begin as ad is not ready",
                               "509 : No advert to show", "Show ad could not begin on unsupported platform"}));
}

TEST_F(BaseAdsMediatorTest, AReadyShowTracksInOrderAndAnUnknownPlacementIsNull) {
    mediator->ShowAd(AdType::RewardedVideo, std::nullopt);
    EXPECT_EQ(TakeNames(), (Names{"ad_opportunity", "ad_will_show"}));
    EXPECT_EQ(mediator->calls, (Names{"Show RewardedVideo"}));
    mediator->ShowAd(AdType::RewardedVideo, std::nullopt);
    // A missing placement goes out as null, not as an empty string.
    EXPECT_TRUE(Last("ad_will_show")["placement_id"].is_null());
}

TEST_F(BaseAdsMediatorTest, LoadingAnActivePlacementReportsItAndStillLoadsUntilItsAdvertCloses) {
    std::vector<std::string> failures;
    mediator->OnAdFailedLoad().Subscribe(
        [&](AdType, const Placement&, const std::string& error) { failures.push_back(error); });
    mediator->LoadAd(AdType::Interstitial, "level_end", BannerSize::Banner, BannerPosition::Bottom);
    // Loading over an active placement raises a failure but does not stop the load: the network is
    // asked twice, while "level_end" is listed as active only once.
    mediator->LoadAd(AdType::Interstitial, "level_end", BannerSize::Banner, BannerPosition::Bottom);
    EXPECT_EQ(failures, (Names{"Already active placement is being loaded over by new placement level_end"}));
    EXPECT_EQ(mediator->calls, (Names{"Load Interstitial", "Load Interstitial"}));
    EXPECT_EQ(mediator->ActivatedPlacements().at(AdType::Interstitial), (Names{"level_end"}));
    // Without a placement of its own, a call resolves to the one active for that type, or to an
    // empty string when there is none.
    EXPECT_EQ(mediator->ActivePlacement(AdType::Interstitial, std::nullopt), "level_end");
    EXPECT_EQ(mediator->ActivePlacement(AdType::RewardedVideo, std::nullopt), "") << "no placement active";

    mediator->NetworkClosed(AdType::Interstitial, "level_end");
    // The close empties the list but keeps the type's entry, or `at` would throw.
    EXPECT_TRUE(mediator->ActivatedPlacements().at(AdType::Interstitial).empty());
    mediator->LoadAd(AdType::Interstitial, "level_end", BannerSize::Banner, BannerPosition::Bottom);
    EXPECT_EQ(failures.size(), 1u) << "released by the close";

    mediator->LoadAd(AdType::Offerwall, "shop", BannerSize::Banner, BannerPosition::Bottom);
    EXPECT_EQ(failures.back(), "Load ad could not begin on unsupported platform");
}

TEST_F(BaseAdsMediatorTest, EveryShowCountsAndTheMilestonesAreTrackedOnceAcrossRestarts) {
    // Set after the fixture built the mediator and still honoured, since the count is read from
    // the preferences at the show: 8 becomes 9, one short of the first milestone.
    prefs.SetInt(BaseAdsMediator::kAdWatchKey, 8);
    mediator->NetworkDidShow(AdType::RewardedVideo, std::nullopt);
    EXPECT_EQ(TakeNames(), (Names{"ad_view"}));
    EXPECT_EQ(SDK::Properties().UserTotalAdsWatched(), 9);

    // A new run reads the count back.
    mediator = std::make_unique<test::TestMediator>();
    mediator->NetworkDidShow(AdType::Interstitial, std::nullopt);
    // 9 becomes 10, which adds the milestone. Interstitials and banners count as complete once
    // shown; a rewarded video does not, as its completion comes with the reward.
    EXPECT_EQ(TakeNames(), (Names{"ad_view", "ad_complete", "ad_watch10"}));
    mediator->NetworkDidShow(AdType::Banner, std::nullopt);
    EXPECT_EQ(TakeNames(), (Names{"ad_view", "ad_complete"}));
    EXPECT_EQ(mediator->AdWatch(), 11);
    EXPECT_EQ(prefs.GetInt(BaseAdsMediator::kAdWatchKey), 11);

    struct Milestone {
        int before;
        const char* tracked;
    };
    for (const Milestone m : {Milestone{19, "ad_watch20"}, Milestone{29, "ad_watch30"}, Milestone{49, "ad_watch50"},
                              Milestone{99, "ad_watch100"}}) {
        // Overwrites the stored 11 under a living mediator; each show adds one to what is stored,
        // so 19 becomes 20 and tracks "ad_watch20".
        prefs.SetInt(BaseAdsMediator::kAdWatchKey, m.before);
        mediator->NetworkDidShow(AdType::RewardedVideo, std::nullopt);
        EXPECT_EQ(TakeNames(), (Names{"ad_view", m.tracked}));
    }
}

TEST_F(BaseAdsMediatorTest, OnlyOneRewardHandlerIsTaken) {
    int first = 0;
    const auto handler = [&](AdType, const Placement&, const std::optional<EconomyChange>& reward) {
        ++first;
        return hm::tasks::FromResult(reward);
    };
    const BaseAdsMediator::RewardToken token = mediator->AddOnAdWillReward(handler);
    // The same callable is offered twice, so only the tokens tell the two apart; the refused one
    // must not match the handler in place.
    const BaseAdsMediator::RewardToken refused = mediator->AddOnAdWillReward(handler);
    EXPECT_TRUE(log->Contains(hm::core::LogLevel::Error, "OnAdWillReward can only have 1 delegate subscribed to it"));
    mediator->RemoveOnAdWillReward(refused);
    EXPECT_TRUE(mediator->HasRewardHandler()) << "removing the refused one leaves the first";
    mediator->NetworkRewards(AdType::RewardedVideo, std::nullopt);
    // One call, not two: the refused handler was never attached.
    EXPECT_EQ(first, 1);
    mediator->RemoveOnAdWillReward(token);
    EXPECT_FALSE(mediator->HasRewardHandler());
}

TEST_F(BaseAdsMediatorTest, TheRewardFlowTracksTheGrantedRewardOnceTheHandlerTaskEnds) {
    // Without a handler: completion and the intended reward only.
    mediator->NetworkRewards(AdType::RewardedVideo, "revive");
    EXPECT_EQ(TakeNames(), (Names{"ad_complete", "ad_will_reward"}));

    // Keeps the handler's task open until the test sets a result, which makes the gap between the
    // intended and the granted reward visible.
    hm::tasks::CompletionSource<std::optional<EconomyChange>> granting;
    std::optional<EconomyChange> intended;
    mediator->AddOnAdWillReward([&](AdType, const Placement&, const std::optional<EconomyChange>& reward) {
        intended = reward;
        return granting.Task();
    });
    EconomyChange credits;
    credits.Add(EconomyItem("credits", "awarded_credits", 10));
    mediator->NetworkRewards(AdType::Offerwall, "shop", credits);
    // An offerwall has a completion event of its own in place of "ad_complete".
    EXPECT_EQ(TakeNames(), (Names{"offerwall_complete", "ad_will_reward"})) << "AdDidReward waits for the task";
    ASSERT_TRUE(intended.has_value());

    EconomyChange granted;
    // A handler may grant something other than what was intended, here 7 credits for 10.
    granted.Add(EconomyItem("credits", "awarded_credits", 7));
    // No frame is run before the next check, so the rest of the reward flow has to run within this
    // call.
    granting.SetResult(granted);
    EXPECT_EQ(TakeNames(), (Names{"ad_did_reward"}));

    // A banner's reward tracks no completion.
    mediator->NetworkRewards(AdType::Banner, std::nullopt);
    EXPECT_EQ(TakeNames(), (Names{"ad_will_reward", "ad_did_reward"}));
}

TEST_F(BaseAdsMediatorTest, AThrowingSubscriberIsLoggedAndTheOthersStillHearTheEvent) {
    int heard = 0;
    // Subscribed first, so the exception is thrown before the second subscriber has had its turn.
    mediator->OnAdWasClicked().Subscribe([](AdType, const Placement&) { throw std::runtime_error("broken screen"); });
    mediator->OnAdWasClicked().Subscribe([&](AdType, const Placement&) { ++heard; });
    mediator->NetworkClicked(AdType::Banner);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(TakeNames(), (Names{"ad_click"})) << "the tracker comes first";
    EXPECT_TRUE(log->Contains(hm::core::LogLevel::Error, "[BaseAdsMediator] broken screen"));
}

}  // namespace
}  // namespace Quenmark
