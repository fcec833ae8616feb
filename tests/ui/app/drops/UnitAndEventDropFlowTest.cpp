/*
 * Starts the unit drop and event drop flows through the host and follows each reward into the
 * queue, onto its card and into the credits. A unit drop may first need an advert, and only after
 * that is the entity opened and the drop queued; an event claim is queued directly. Both then hand
 * over to the unlocking flow, so the tests close its cards and check that only the "background"
 * route is left.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/app/drops/DropFlowFixture.h"
#include "ui/app/alerts/AlertView.h"
#include "ui/app/drops/EventDropFlowState.h"
#include "ui/app/drops/UnitDropFlowState.h"
#include "ui/app/processing/ProcessingView.h"

namespace BWK::Hollowmere::UI::Code::Widgets {
namespace {

using Testing::Drop;

const Drop kGems = Drop::Int("hard_currency", "Gems", 15);

class UnitDropFlowTest : public Testing::DropFlowFixture {
protected:
    void SetUp() override {
        DropFlowFixture::SetUp();
        entities.unitDrops.push_back({.guid = "g-1", .worldPosition = {3, 0, 4}, .drop = kGems, .watchAd = true, .dropName = "drops/Gems"});
    }
    bool Shows(const char* templateName) const { return ShownCount(templateName) > 0; }
};

class UnitDropFlowWithoutAdvertsTest : public UnitDropFlowTest {
protected:
    // Set in the constructor because googletest runs it before SetUp, so the base fixture already
    // sees the value when it builds its parts.
    UnitDropFlowWithoutAdvertsTest() { rewardedAdAvailable = false; }
};

TEST_F(UnitDropFlowTest, ADropThatNeedsNoAdvertIsQueuedAsAnAdvertRewardAndUnlocked) {
    // The first argument says whether an advert is needed. It is false here although the entity
    // has `watchAd` set, and the flow follows the argument: the drop opens without an advert.
    Host()->ShowUnitDrop(false, kGems, "g-1");
    Frames(3);

    EXPECT_EQ(entities.opened, std::vector<std::string>{"g-1"});
    EXPECT_EQ(world.queued, std::vector<std::string>{"unit_drop/1 " + kGems.ToString()}) << "source Ads (1), advert or not";
    EXPECT_EQ(ShownCards(), std::vector<std::string>{"reveal hard_currency Gems 15"});
    CloseCard();
    EXPECT_EQ(Credited(), std::vector<std::string>{"Gems unit_drop"});
    RunFor(0.5);
    EXPECT_EQ(HostNavigator().RouteNames(), std::vector<std::string>{"background"}) << "both flows popped";
}

TEST_F(UnitDropFlowTest, ACompletedAdvertOpensTheDropBehindTheProcessingPopup) {
    Host()->ShowUnitDrop(true, kGems, "g-1");
    Frames(5);
    EXPECT_TRUE(Shows(Views::ProcessingView::kTemplateName));
    EXPECT_TRUE(world.queued.empty()) << "nothing before the advert has ended";

    RunFor(2.5);  // the dummy advert plays 2 s of real time
    EXPECT_EQ(entities.opened, std::vector<std::string>{"g-1"});
    ASSERT_EQ(world.queued.size(), 1u);
    EXPECT_EQ(ShownCards(), std::vector<std::string>{"reveal hard_currency Gems 15"});
}

// The entity is not opened and nothing is queued, so the drop can still be taken later. The flow
// stays on the alert until its button is pressed.
TEST_F(UnitDropFlowWithoutAdvertsTest, AnAdvertThatDoesNotCompleteOpensNothingAndLeavesTheDrop) {
    Host()->ShowUnitDrop(true, kGems, "g-1");
    RunFor(2.5);

    EXPECT_TRUE(Shows(Views::Alerts::AlertView::kTemplateName)) << "the Ad_Not_Available alert";
    EXPECT_TRUE(entities.opened.empty());
    EXPECT_TRUE(world.queued.empty());
    ASSERT_TRUE(screen.Click(Views::Alerts::AlertView::kTemplateName, "okButton"));
    RunFor(0.5);
    EXPECT_EQ(HostNavigator().RouteNames(), std::vector<std::string>{"background"});
    EXPECT_TRUE(credited.empty());
}

class EventDropFlowTest : public Testing::DropFlowFixture {};

TEST_F(EventDropFlowTest, ClaimedDropsAreQueuedAsOneInGameRewardAndUnlocked) {
    const Drop bones = Drop::BigDouble("currency", "Bones", Skerrow::Numeric::BigDouble(500));
    struct Case {
        std::vector<Drop> drops;
        Drop queued;
    };
    // A single drop is queued as it is, while several are wrapped in one "list" loot box, so a
    // claim always makes one queue entry. The 0 in the queued text marks an in-game source, where
    // unit drops have 1 for adverts.
    const Case cases[] = {
        {{kGems}, kGems},
        {{kGems, bones}, Drop::LootBox("list", "list", std::vector<Drop>{kGems, bones})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.queued.ToString());
        world.queued.clear();
        credited.clear();
        Host()->ShowEventDrops(c.drops);
        Frames(3);
        EXPECT_EQ(world.queued, std::vector<std::string>{"unit_drop/0 " + c.queued.ToString()});
        // The unlocking flow shows one card per drop, also for those inside the wrapped list.
        for (size_t i = 0; i < c.drops.size(); ++i) CloseCard();
        EXPECT_EQ(credited.size(), c.drops.size());
        RunFor(0.5);
        EXPECT_EQ(HostNavigator().RouteNames(), std::vector<std::string>{"background"});
    }
}

TEST_F(EventDropFlowTest, AClaimWithoutDropsQueuesNothingAndWarns) {
    // An empty claim must not reach the queue as an empty "list" box. The flow only warns and pops
    // its route.
    Host()->ShowEventDrops({});
    RunFor(0.5);

    EXPECT_TRUE(world.queued.empty());
    EXPECT_TRUE(pendingDrops->Value().empty());
    EXPECT_TRUE(log->Contains(hm::core::LogLevel::Warning, "[EventDropFlow] No drops to grant: nothing is queued"));
    EXPECT_EQ(HostNavigator().RouteNames(), std::vector<std::string>{"background"});
}

}  // namespace
}  // namespace BWK::Hollowmere::UI::Code::Widgets
