// The chest reveal inside the pending-drop unlocking flow: with the autoplay flag on, every reward
// popup closes as its route comes in, so the flow credits a whole chest without a tap.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/views/ViewReference.h"
#include "tests/ui/app/drops/DropFlowFixture.h"
#include "ui/features/chests/ChestRevealStates.h"
#include "ui/features/chests/ChestRevealViews.h"

namespace BWK::Hollowmere::UI::Code::Testing {
namespace {

using Velloran::DropSystem::Drop;

// Each test queues drops, starts Unlock and advances time with RunFor. The two reveal widgets run
// on their game states here, and mega_knight_card drops go to a handler of their own, so a credit
// appears only once that reward's popup has closed.
class ChestAutoplayFlowTest : public DropFlowFixture {
protected:
    void RegisterScreens() override {
        const auto drop = hm::ui::ViewReference::Of<Views::ChestDropView>(views.Get(Views::ChestDropView::kTemplateName));
        const auto chest = hm::ui::ViewReference::Of<Views::ChestView>(views.Get(Views::ChestView::kTemplateName));
        hm::ui::StateProvider::Register<Widgets::ChestMegaKnightCardDropWidget>(
            [this, drop] { return std::make_unique<Widgets::ChestMegaKnightCardDropState>(drop, autoPlay); });
        hm::ui::StateProvider::Register<Widgets::ChestWidget>([chest] { return std::make_unique<Widgets::ChestState>(chest); });
        handlers["mega_knight_card"] = AddHandler("mega_knight_card");
    }
    static Drop Champion(const std::string& key) { return Drop::Int("mega_knight_card", key, 1); }

    Skerrow::Globals::GlobalVariableBool autoPlay{{.name = "AutoPlayFeature", .customKey = ""}};
};

TEST_F(ChestAutoplayFlowTest, WithAutoplayOnTheRewardsOfAChestAreCreditedWithoutATap) {
    autoPlay.SetValue(true);
    // Two cards in one chest show that the flow goes on to the next reward by itself, and Credited
    // must list them in the chest's order.
    Queue(Drop::LootBox("chest", "Wood_Chest", {Champion("Helmet_Iron$1"), Champion("Boots_Leather$2")}));
    hm::tasks::Task<> unlocked = Unlock();
    RunFor(3.0);  // the chest's 1.4 s and the fades
    EXPECT_TRUE(unlocked.IsCompleted());
    EXPECT_EQ(Credited(), (std::vector<std::string>{"Helmet_Iron$1 level_completion_chest", "Boots_Leather$2 level_completion_chest"}));
    EXPECT_TRUE(pendingDrops->Value().empty());
    EXPECT_EQ(UiEvents(), (std::vector<std::string>{"navigation chest/open", "navigation chest/close"}));
}

TEST_F(ChestAutoplayFlowTest, WithoutAutoplayTheFlowWaitsForTheTap) {
    // The card is queued without a chest and the flag is left unset, so the popup's own close
    // button is the one thing that can end the wait.
    Queue(Champion("Helmet_Iron$1"));
    hm::tasks::Task<> unlocked = Unlock();
    // The same 3 s carry a whole chest through in the test above, so an unfinished task here means
    // waiting, not slowness.
    RunFor(3.0);
    EXPECT_FALSE(unlocked.IsCompleted());
    EXPECT_TRUE(Credited().empty());
    ASSERT_TRUE(screen.Click(Views::ChestDropView::kTemplateName, "closeButton"));
    // Half a second lets the close run through to the credit.
    RunFor(0.5);
    EXPECT_TRUE(unlocked.IsCompleted());
    EXPECT_EQ(Credited(), (std::vector<std::string>{"Helmet_Iron$1 level_completion_chest"}));
}

}  // namespace
}  // namespace BWK::Hollowmere::UI::Code::Testing
