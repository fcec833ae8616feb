/*
 * Runs the flow that unlocks the queued drops, from the pending list through the chest scene and
 * the reveal cards to the credits and the save. Queue adds an entry to `pendingDrops`, Unlock
 * starts the flow, and CloseCard moves it past the card on show. An entry is credited as a whole
 * after its last card and only then leaves the list, so a failure or a cancel on the way keeps it
 * for another run. An entry that cannot be credited moves to `setAside` instead, so that it does
 * not block those behind it.
 */
#include "ui/app/drops/DropUnlockingFlowState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "tests/ui/app/drops/DropFlowFixture.h"

namespace BWK::Hollowmere::UI::Code::Widgets {
namespace {

using hm::core::LogLevel;
using Skerrow::Numeric::BigDouble;
using Testing::Drop;
using Testing::PendingDrop;

Drop Currency(const std::string& key, double amount) { return Drop::BigDouble("currency", key, BigDouble(amount)); }
Drop Card(const std::string& key, int points) { return Drop::Int("zombie_card", key, points); }
Drop Gems(int amount) { return Drop::Int("hard_currency", "Gems", amount); }
// A chest nests its drops, and the flow shows one card for each leaf. The item key is also the
// name that the chest scene is played with.
Drop WoodChest(std::vector<Drop> drops) { return Drop::LootBox("chest", "Wood_Chest", std::move(drops)); }

class DropUnlockingFlowTest : public Testing::DropFlowFixture {
protected:
    // Gives the saved text of a list, so that a test can compare it with Stored without spelling
    // out the JSON of each entry.
    static std::string ListText(const std::vector<PendingDrop>& entries) {
        return Velloran::DropSystem::PendingDropListJson::Serialize(entries);
    }
};

TEST_F(DropUnlockingFlowTest, AChestShowsItsSceneThenOneCardPerLeafAndCreditsAllAtTheEnd) {
    Queue(WoodChest({Currency("Bones", 120), Currency("Blood", 40), Card("Walker", 3)}));
    hm::tasks::Task<> unlocked = Unlock();
    Frames(3);

    ASSERT_EQ(chestScene.calls, std::vector<std::string>{"play Wood_Chest"});
    ASSERT_EQ(openChestEvent.ScheduledChanges().size(), 1u);
    EXPECT_EQ(openChestEvent.ScheduledChanges()[0].itemKey, "Wood_Chest");
    EXPECT_EQ(chestPages, 1);
    EXPECT_TRUE(ShownCards().empty()) << "the chest shows for 1.4 s first";

    // The wait of 1.4 seconds is checked from both sides: after about 1.3 seconds there is still
    // no card, and after about 1.7 seconds the first one is up.
    RunFor(1.3);
    EXPECT_TRUE(ShownCards().empty());
    RunFor(0.4);
    EXPECT_EQ(ShownCards(), std::vector<std::string>{"reveal currency Bones 120"});
    CloseCard();
    EXPECT_EQ(ShownCards(), std::vector<std::string>{"reveal currency Blood 40"});
    CloseCard();
    EXPECT_EQ(ShownCards(), std::vector<std::string>{"reveal zombie Walker 3"});
    EXPECT_TRUE(credited.empty()) << "nothing is credited while a card is shown";
    CloseCard();

    // The scene is taken away once, after the last card, and not between cards.
    EXPECT_EQ(chestScene.calls, (std::vector<std::string>{"play Wood_Chest", "cleanup"}));
    EXPECT_EQ(Credited(), (std::vector<std::string>{"Bones level_completion_chest", "Blood level_completion_chest",
                                                    "Walker level_completion_chest"}));
    EXPECT_TRUE(pendingDrops->Value().empty());
    EXPECT_TRUE(unlocked.IsCompleted()) << "an empty list ends the flow and pops its route";
    EXPECT_EQ(Errors(), "");
}

TEST_F(DropUnlockingFlowTest, EntriesComeInQueueOrderEachSavedOnceUnlocked) {
    Queue(Gems(25), "store");
    Queue(Currency("Bones", 300));
    // Copied before the flow starts, because the list shrinks as entries are unlocked and the
    // index would no longer fit.
    const PendingDrop second = pendingDrops->Value()[1];
    hm::tasks::Task<> unlocked = Unlock();
    Frames(3);

    EXPECT_TRUE(chestScene.calls.empty()) << "no chest: no scene and no wait";
    EXPECT_EQ(ShownCards(), std::vector<std::string>{"reveal hard_currency Gems 25"});
    CloseCard();
    EXPECT_EQ(Credited(), std::vector<std::string>{"Gems store"});
    RunFor(1.1);  // the save request waits a second of game time
    // The second card is already on show at this point. Each entry is saved as it is finished, so
    // stopping here would not bring the first one back from the save.
    EXPECT_EQ(Stored(*pendingDrops), ListText({second})) << "saved with the first entry gone";
    EXPECT_EQ(chestPages, 2) << "each entry has its own background page";

    EXPECT_EQ(ShownCards(), std::vector<std::string>{"reveal currency Bones 300"});
    CloseCard();
    RunFor(1.1);
    EXPECT_EQ(Stored(*pendingDrops), R"({"list":[]})");
    EXPECT_TRUE(unlocked.IsCompleted());
}

TEST_F(DropUnlockingFlowTest, AnEntryThatCannotBeCreditedIsSetAsideAndTheNextOneUnlocks) {
    // Limits the gem handler to one key, so that "Rubies" has a handler but is still refused.
    handlers["hard_currency"]->knownKeys = {"Gems"};
    struct Case {
        const char* what;
        Drop drop;
        const char* sourceName;
        const char* error;
    };
    // Each case fails for a different reason: the item type, the key of one leaf, and the source.
    // In the second case the gems in the chest are good, but the chest is refused whole and its 5
    // gems are not credited.
    const Case cases[] = {
        {"no handler", Drop::Int("mega_knight_card", "Helmet_Iron$2", 1), "store",
         "No DropHandler for [Drop: type=mega_knight_card, key=Helmet_Iron$2, intAmount=1]"},
        {"an unknown key (an edited save)", WoodChest({Gems(5), Drop::Int("hard_currency", "Rubies", 9)}), "store",
         "No hard_currency 'Rubies'"},
        {"no source name", Gems(5), "", "sourceName"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one fixture, so lists, credits and log are emptied first. Otherwise the
        // size checks and log searches below could match what an earlier case left.
        pendingDrops->SetValue({});
        setAside->SetValue({});
        credited.clear();
        log.Sink().Clear();
        Queue(c.drop, c.sourceName);
        const PendingDrop poison = pendingDrops->Value()[0];
        // A good entry behind the bad one shows that the flow goes on in the same run.
        Queue(Gems(10));
        hm::tasks::Task<> unlocked = Unlock();
        Frames(3);

        EXPECT_EQ(ShownCards(), std::vector<std::string>{"reveal hard_currency Gems 10"}) << "the bad entry shows nothing";
        EXPECT_TRUE(log->ContainsFragment(c.error)) << Errors();
        EXPECT_TRUE(log->ContainsFragment("set aside in 'PendingDropsSetAside'")) << Errors();
        ASSERT_EQ(setAside->Value().size(), 1u);
        EXPECT_EQ(setAside->Value()[0], poison);
        CloseCard();
        EXPECT_EQ(Credited(), std::vector<std::string>{"Gems level_completion_chest"}) << "nothing of the bad entry";
        RunFor(1.1);
        EXPECT_EQ(Stored(*setAside), ListText({poison})) << "kept in the save under its own key";
        EXPECT_EQ(Stored(*pendingDrops), R"({"list":[]})");
        EXPECT_TRUE(unlocked.IsCompleted());
    }
}

TEST_F(DropUnlockingFlowTest, AFailingCardStillTakesTheChestSceneAwayAndKeepsTheEntry) {
    // Without this handler the entry would be set aside before any card. With it the chest is
    // accepted, and the failure comes only when the second card is built.
    AddHandler("mega_knight_card");  // accepted, but its rank cannot be read for the card
    Queue(WoodChest({Gems(5), Drop::Int("mega_knight_card", "Helmet_Iron$x", 1)}));
    hm::tasks::Task<> unlocked = Unlock();
    // Long enough to pass the 1.4 seconds of the chest, so that the card of the gems is up to be
    // closed.
    RunFor(1.6);
    CloseCard();  // the gems

    EXPECT_EQ(chestScene.calls, (std::vector<std::string>{"play Wood_Chest", "cleanup"}));
    EXPECT_TRUE(log->Contains(LogLevel::Error, "Flow 'DropUnlockingFlowState' execution failed"));
    EXPECT_TRUE(log->ContainsFragment("Champion card rank 'x' of 'Helmet_Iron$x' is not a decimal integer"));
    // The gems were already revealed, but credits wait for the end of the entry, so the failure on
    // the second leaf leaves nothing half paid.
    EXPECT_TRUE(credited.empty());
    EXPECT_EQ(pendingDrops->Value().size(), 1u) << "still queued for the next time";
    Frames(20);
    EXPECT_TRUE(unlocked.IsCompleted()) << "a failed flow is popped as on success";
}

TEST_F(DropUnlockingFlowTest, ClosingTheFlowWhileTheChestShowsTakesTheSceneAwayAndKeepsTheEntry) {
    Queue(WoodChest({Gems(5)}));
    hm::tasks::Task<> unlocked = Unlock();
    // Half a second falls inside the chest's wait of 1.4 seconds, so the flow is closed before any
    // card or credit.
    RunFor(0.5);
    ASSERT_EQ(chestScene.calls, std::vector<std::string>{"play Wood_Chest"});

    HostNavigator().Pop();  // the unlocking flow's route, from outside
    RunFor(0.5);

    EXPECT_EQ(chestScene.calls, (std::vector<std::string>{"play Wood_Chest", "cleanup"}));
    EXPECT_TRUE(log->Contains(LogLevel::Info, "Flow 'DropUnlockingFlowState' is cancelled"));
    EXPECT_TRUE(credited.empty());
    EXPECT_EQ(pendingDrops->Value().size(), 1u);
}

TEST_F(DropUnlockingFlowTest, ASceneThatFailsToLoadIsStillCleanedUp) {
    chestScene.failPlay = true;
    Queue(WoodChest({Gems(5)}));
    hm::tasks::Task<> unlocked = Unlock();
    Frames(5);

    // The failed play is recorded too, and cleanup follows it just as after a scene that played.
    EXPECT_EQ(chestScene.calls, (std::vector<std::string>{"play Wood_Chest", "cleanup"}));
    EXPECT_TRUE(log->ContainsFragment("no chest scene"));
    EXPECT_EQ(pendingDrops->Value().size(), 1u);
}

TEST_F(DropUnlockingFlowTest, LeavesWithoutACardShowOnlyTheBackgroundAndAreStillCredited) {
    // The handler makes the type creditable; without one the entry would be set aside. A gold bar
    // has no card, so the flow reaches the credit without a CloseCard.
    AddHandler("gold_bar");
    Queue(Drop::Int("gold_bar", "Bar", 1));
    hm::tasks::Task<> unlocked = Unlock();
    Frames(5);

    EXPECT_TRUE(ShownCards().empty());
    EXPECT_EQ(Credited(), std::vector<std::string>{"Bar level_completion_chest"});
    EXPECT_TRUE(pendingDrops->Value().empty());
    RunFor(0.5);
    EXPECT_TRUE(unlocked.IsCompleted());
}

TEST_F(DropUnlockingFlowTest, AnEmptyListEndsAtOnceAndAnEntryQueuedMeanwhileComesInTheSameRun) {
    hm::tasks::Task<> empty = Unlock();
    RunFor(0.5);
    EXPECT_TRUE(empty.IsCompleted());

    Queue(Gems(1));
    hm::tasks::Task<> unlocked = Unlock();
    Frames(3);
    // The list was down to its last entry when the run began. The new entry is still shown in that
    // run, so the flow has to look at the list again after each entry and not work from a copy
    // taken at the start.
    Queue(Gems(2));  // while the first card shows
    CloseCard();
    EXPECT_EQ(ShownCards(), std::vector<std::string>{"reveal hard_currency Gems 2"});
    CloseCard();
    EXPECT_EQ(credited.size(), 2u);
    EXPECT_TRUE(unlocked.IsCompleted());
}

}  // namespace
}  // namespace BWK::Hollowmere::UI::Code::Widgets
