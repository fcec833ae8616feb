/*
 * Checks the static Ads front: how it picks one mediator among those registered, and what becomes
 * of calls made before that choice. Subscriptions, the reward handler and Initialize are held back
 * and applied by SelectMediator, while a show asked for too early is dropped. After the selection,
 * calls go straight to the chosen mediator, which the tests reach through `Selected()` to play its
 * network.
 */
#include <gtest/gtest.h>

#include "publisher/ads/Ads.h"
#include "tests/publisher/ads/AdsFixture.h"

namespace Quenmark {
namespace {

using test::TestMediator;

// A type of its own rather than a second TestMediator, because registration goes by type and
// refuses the same type twice.
struct LowMediator final : TestMediator {
    LowMediator() : TestMediator("low") {}
};
struct HighMediator final : TestMediator {
    HighMediator() : TestMediator("high") {}
};

class AdsTest : public test::AdsFixture {
protected:
    // Needs a SelectMediator that found a registered mediator. The cast opens up the test side:
    // the recorded `calls` and the Network methods.
    TestMediator& Selected() {
        auto* mediator = dynamic_cast<TestMediator*>(Ads::Mediator());
        EXPECT_NE(mediator, nullptr) << "no mediator was selected";
        return *mediator;
    }
};

TEST_F(AdsTest, WithoutAMediatorOnlyTheWarningIsLoggedAndEverythingAnswersNo) {
    int calls = 0;
    Ads::OnAdDidShow().Add([&](AdType, const Placement&) { ++calls; });
    Ads::Initialize();
    Ads::SelectMediator();

    EXPECT_TRUE(log->Contains(hm::core::LogLevel::Warning,
                              "No Ad mediator packages found, make sure to integrate a mediator package in order to "
                              "utilize the ADS package"));
    EXPECT_EQ(log->Count(hm::core::LogLevel::Error), 0u);
    EXPECT_EQ(Ads::Mediator(), nullptr);
    EXPECT_EQ(Ads::ActiveMediator(), "");
    EXPECT_FALSE(Ads::IsAdReadyToBeShown(AdType::RewardedVideo, true));
    EXPECT_FALSE(Ads::IsLoadingAutomatic(AdType::RewardedVideo));
    Ads::ShowAd(AdType::RewardedVideo);
    Ads::LoadAd(AdType::Interstitial);
    // The subscription was accepted with no mediator to attach to, and neither the show nor the
    // load may reach it.
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(tracker->events.empty()) << "no mediator, nothing tracked";
}

TEST_F(AdsTest, TheHighestPriorityIsSelectedAndTheFirstRegisteredAmongEquals) {
    struct Case {
        int low, high;
        std::string selected;
    };
    // The larger number wins whatever the order of registration: 5 beats 0 both ways round. At 0
    // against 0 "low" wins, being inserted first.
    for (const Case& c : {Case{0, 5, "high"}, Case{5, 0, "low"}, Case{0, 0, "low"}}) {
        // Registrations are static and outlast a pass of the loop; left in place, the next inserts
        // would be refused as duplicates and the old priorities would stand.
        Ads::ResetForTests();
        Ads::InsertAdMediator<LowMediator>(c.low);
        Ads::InsertAdMediator<HighMediator>(c.high);
        Ads::SelectMediator();
        EXPECT_EQ(Ads::ActiveMediator(), c.selected) << c.low << " vs " << c.high;
    }
}

TEST_F(AdsTest, ADuplicateRegistrationIsRefusedAndTheSelectionGoesOn) {
    Ads::InsertAdMediator<LowMediator>(0);
    // Were this 9 taken, "low" would beat the 3 of "high"; as it is refused, "low" stays at 0 and
    // loses.
    Ads::InsertAdMediator<LowMediator>(9);
    Ads::InsertAdMediator<HighMediator>(3);
    EXPECT_TRUE(log->ContainsFragment("is already inserted")) << "logged as an error";
    EXPECT_EQ(log->Count(hm::core::LogLevel::Error), 1u);
    Ads::SelectMediator();
    EXPECT_EQ(Ads::ActiveMediator(), "high") << "the first registration stands, at priority 0";
}

TEST_F(AdsTest, DeferredCallsRunInRequestOrderAtSelectionAndAtOnceAfterwards) {
    std::vector<std::string> seen;
    const Ads::TokenType kept = Ads::OnAdDidShow().Add([&](AdType, const Placement&) { seen.push_back("kept"); });
    const Ads::TokenType removed = Ads::OnAdDidShow().Add([&](AdType, const Placement&) { seen.push_back("removed"); });
    // The token is already good before a mediator exists, so this has to cancel a subscription
    // that is still waiting.
    Ads::OnAdDidShow().Remove(removed);
    Ads::Initialize();
    Ads::ShowAd(AdType::Interstitial);  // before the selection: lost, never replayed
    EXPECT_FALSE(Ads::IsAdReadyToBeShown(AdType::RewardedVideo));

    Ads::InsertAdMediator<LowMediator>(0);
    Ads::SelectMediator();
    TestMediator& mediator = Selected();
    // The deferred Initialize arrived once, and no "Show Interstitial" came with it.
    EXPECT_EQ(mediator.calls, (std::vector<std::string>{"Initialize"}));
    mediator.NetworkDidShow(AdType::RewardedVideo, std::nullopt);
    EXPECT_EQ(seen, (std::vector<std::string>{"kept"}));

    // After the selection every call reaches the mediator at once.
    Ads::OnAdDidShow().Remove(kept);
    const Ads::TokenType late = Ads::OnAdDidShow().Add([&](AdType, const Placement&) { seen.push_back("late"); });
    // "kept" is gone by now, so this second show adds "late" alone to what was seen.
    mediator.NetworkDidShow(AdType::RewardedVideo, std::nullopt);
    EXPECT_EQ(seen, (std::vector<std::string>{"kept", "late"}));
    Ads::OnAdDidShow().Remove(late);
    Ads::ShowAd(AdType::RewardedVideo, "revive");
    EXPECT_EQ(mediator.calls, (std::vector<std::string>{"Initialize", "Show RewardedVideo"}));
    EXPECT_TRUE(Ads::IsAdReadyToBeShown(AdType::RewardedVideo));
}

TEST_F(AdsTest, TheRewardHandlerIsDeferredLikeTheEvents) {
    // Grants the intended reward unchanged, through a task that has already finished.
    const Ads::TokenType token = Ads::OnAdWillReward().Add(
        [](AdType, const Placement&, const std::optional<EconomyChange>& reward) {
            return hm::tasks::FromResult(reward);
        });
    Ads::InsertAdMediator<LowMediator>(0);
    Ads::SelectMediator();
    EXPECT_TRUE(Selected().HasRewardHandler());
    // The token was handed out before the selection and must still find the handler now that the
    // mediator holds it.
    Ads::OnAdWillReward().Remove(token);
    EXPECT_FALSE(Selected().HasRewardHandler());
}

}  // namespace
}  // namespace Quenmark
