/*
 * Runs the card drop builders against a collection made in code and a random source scripted by
 * each test, so the built drops can be predicted. A test fills the collection and registers it
 * with the drop controller, then asks whether a definition has a drop, builds it, or opens drops
 * made by hand. The chest's decision function is also called directly, with neither cards nor
 * randomness. The collection switch is read through a lambda, so a test can flip it after
 * registration.
 */
#include "ui/app/drops/builders/ZombieCardDropBuilders.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/drops/DropController.h"
#include "foundation/drops/DropUtils.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Random.h"
#include "tests/foundation/drops/DropTestKit.h"
#include "tests/meta/progression/CardTestKit.h"
#include "ui/app/drops/RewardDropRegistration.h"

namespace BWK::Hollowmere::UI::Code::DropBuilders {
namespace {

using Counts = WoodChestZombieCardDropBuilder::Counts;
using ECS::Code::testing::CardRow;
using ECS::Code::ZombieCollection::ZombieCardsModel;
using Velloran::DropSystem::Drop;
using Velloran::DropSystem::DropSourceType;

// The controller learns of the cards only when a test registers them, through Cards() or by hand,
// so that has to come before the first HasDrop or Build.
class ZombieCardDropsTest : public ECS::Code::testing::CardTest {
protected:
    // Two cards of every rarity but the ones left out; the collection switch on.
    ZombieCardsModel& Cards(std::vector<ZombieCardRarity> without = {}) {
        std::vector<ECS::Code::ZombieCollection::ZombieCardDef> rows;
        for (const auto& [name, rarity] : Skerrow::TabrelEditorV2::TabrelEnumNames<ZombieCardRarity>::values) {
            // A rarity left out has no card at all, which is how tests reach the chest's fallback
            // to uncommons and its refusal without commons.
            if (std::find(without.begin(), without.end(), rarity) != without.end()) continue;
            rows.push_back(CardRow(std::string(name) + "_A", rarity));
            rows.push_back(CardRow(std::string(name) + "_B", rarity));
        }
        ZombieCardsModel& cards = BuildCards(std::move(rows));
        // The lambda reads the field through `this` when it is called, so setting `collection`
        // later changes the answer without registering again.
        cards.SetCollectionSwitch([this] { return collection; });
        RewardDropRegistration::RegisterZombieCards(controller, cards);
        return cards;
    }
    Drop Build(const Velloran::DropSystem::IDropDefinition& definition, std::vector<float> values, std::vector<int> ints = {}) {
        // Declared before the scope that installs it, so the scope ends first and does not outlive
        // its random source.
        hm::core::ScriptedRandom random(std::move(values), std::move(ints));
        hm::core::ScopedRng scope(random);
        return controller.BuildDrop(&definition);
    }
    // "<points> <card>" of every card in the drop, in order.
    static std::vector<std::string> CardsIn(const Drop& drop) {
        std::vector<std::string> cards;
        for (const Drop& leaf : Velloran::DropSystem::DropUtils::GetAllDrops(drop))
            cards.push_back(std::to_string(leaf.IntAmount()) + " " + leaf.ItemKey());
        return cards;
    }

    bool collection = true;
    Velloran::DropSystem::DropController controller;
    WoodChestZombieCardDropDefinition woodChest;
};

TEST_F(ZombieCardDropsTest, OneDrawDecidesTheWoodChestsRarities) {
    const auto all = [](ZombieCardRarity) { return true; };
    // The predicate answers whether a rarity can drop. Refusing rares turns the 2 rares of x = 10
    // into 2 uncommons, the same counts as x = 40.
    const auto noRares = [](ZombieCardRarity rarity) { return rarity != ZombieCardRarity::Rare; };
    // x runs on a scale of 100. The draws of 10 and above share out five points; the two smallest
    // keep the 3 and 2 of x = 10 and add one epic or one legendary, but not both.
    const struct {
        float x;
        bool rares;
        Counts counts;
    } cases[] = {
        {10, true, {.commons = 3, .rares = 2}},
        {20, true, {.commons = 4, .rares = 1}},
        {40, true, {.commons = 3, .uncommons = 2}},
        {60, true, {.commons = 5}},
        {0.5f, true, {.commons = 3, .rares = 2, .epics = 1}},
        {0.05f, true, {.commons = 3, .rares = 2, .legendaries = 1}},
        {10, false, {.commons = 3, .uncommons = 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "x = " << c.x << (c.rares ? "" : ", no rares"));
        EXPECT_EQ(WoodChestZombieCardDropBuilder::Decide(c.x, c.rares ? std::function<bool(ZombieCardRarity)>(all)
                                                                       : std::function<bool(ZombieCardRarity)>(noRares)),
                  c.counts);
    }
}

TEST_F(ZombieCardDropsTest, AWoodChestHoldsOneDropPerRarityCommonsFirst) {
    Cards();
    // x = 0.5 (0.005 x 100): 3 commons, 2 rares, 1 epic; the picks take the second card each time.
    const Drop chest = Build(woodChest, {0.005f}, {1});
    // Several rarities come wrapped in a list drop, while a draw of commons alone gives the bare
    // card drop, as the second build shows.
    EXPECT_TRUE(chest.ItemTypeIs("list"));
    EXPECT_EQ(CardsIn(chest), (std::vector<std::string>{"3 Common_B", "2 Rare_B", "1 Epic_B"}));

    // 0.6 x 100 is a draw of 60, so all five points are commons; the scripted pick 0 takes the
    // first card.
    EXPECT_EQ(Build(woodChest, {0.6f}, {0}), Drop::Int("zombie_card", "Common_A", 5)) << "one drop stays itself";
}

TEST_F(ZombieCardDropsTest, WithoutRareCardsTheDrawOfTwoRaresGivesUncommons) {
    Cards({ZombieCardRarity::Rare});
    // 0.1 is a draw of 10. No integers are scripted, and the picks then come out as the first card
    // of each rarity.
    EXPECT_EQ(CardsIn(Build(woodChest, {0.1f})), (std::vector<std::string>{"3 Common_A", "2 Uncommon_A"}));
}

TEST_F(ZombieCardDropsTest, AWoodChestNeedsTheCollectionAndACommonCard) {
    Cards({ZombieCardRarity::Common});
    // The other rarities still have cards, yet the chest is refused as a whole: HasDrop answers
    // before any draw is made.
    EXPECT_FALSE(controller.HasDrop(&woodChest)) << "a draw of 60 would give an empty chest";
    EXPECT_TRUE(log->Contains(hm::core::LogLevel::Warning,
                              "[ZombieCardDrops] No common zombie card can drop: the wood chest has no drop"));
}

TEST_F(ZombieCardDropsTest, TheCollectionSwitchTurnsCardDropsOff) {
    Cards();
    ZombieCardDropDefinition entries;
    entries.entries = {{.rarity = ZombieCardRarity::Common, .amount = 5}};
    // Registration and definitions stay the same between the checks, so HasDrop has to read the
    // switch on each call.
    collection = false;
    EXPECT_FALSE(controller.HasDrop(&woodChest));
    EXPECT_FALSE(controller.HasDrop(&entries));
    collection = true;
    EXPECT_TRUE(controller.HasDrop(&woodChest));
    EXPECT_TRUE(controller.HasDrop(&entries));
}

TEST_F(ZombieCardDropsTest, EntriesOfOneRarityGetDistinctCardsWhileThereAreEnough) {
    ZombieCardsModel& cards = BuildCards({CardRow("Walker", ZombieCardRarity::Common), CardRow("Runner", ZombieCardRarity::Common),
                                          CardRow("Brute", ZombieCardRarity::Rare)});
    cards.SetCollectionSwitch([] { return true; });
    RewardDropRegistration::RegisterZombieCards(controller, cards);
    ZombieCardDropDefinition definition;
    // The title sums by rarity, 30 + 2 = 32 common and 10 + 4 = 14 rare, while the built drop
    // keeps the order of the entries.
    definition.entries = {{.rarity = ZombieCardRarity::Rare, .amount = 10},
                          {.rarity = ZombieCardRarity::Common, .amount = 30},
                          {.rarity = ZombieCardRarity::Rare, .amount = 4},
                          {.rarity = ZombieCardRarity::Common, .amount = 2}};
    EXPECT_EQ(definition.Title(), "Zombie Cards (x46), 32 common, 14 rare");

    // Shuffle values: Walker 0.9, Runner 0.1 (Runner first); the one rare twice.
    const Drop drop = Build(definition, {0.9f, 0.1f, 0.5f});
    // The lowest shuffle value goes first: Runner (0.1) fills the entry of 30 and Walker (0.9) the
    // entry of 2. Brute is the only rare, so it serves both rare entries and stays two leaves of
    // 10 and 4.
    EXPECT_EQ(CardsIn(drop), (std::vector<std::string>{"10 Brute", "30 Runner", "4 Brute", "2 Walker"}));

    // A single entry without a matching card makes the whole definition unavailable, although the
    // other four could be filled.
    definition.entries.push_back({.rarity = ZombieCardRarity::Elder, .amount = 1});
    EXPECT_FALSE(controller.HasDrop(&definition)) << "no elder card";
}

TEST_F(ZombieCardDropsTest, AZombieCardDropAddsItsPointsAndAnUnknownCardIsRefusedWhole) {
    ZombieCardsModel& cards = Cards();
    controller.OpenDrop(Drop::LootBox("chest", "Wood_Chest", std::vector<Drop>{Drop::Int("zombie_card", "Common_A", 3),
                                                                              Drop::Int("zombie_card", "Rare_B", 2)}),
                        DropSourceType::InGame, "level_completion_chest", {});
    EXPECT_TRUE(cards.Get("Common_A").Revealed()) << "first points reveal the card";
    EXPECT_EQ(cards.Get("Common_A").Points(), 3);
    EXPECT_EQ(cards.Get("Rare_B").Points(), 2);

    const Drop bad = Drop::LootBox("chest", "Wood_Chest", std::vector<Drop>{Drop::Int("zombie_card", "Common_A", 3),
                                                                           Drop::Int("zombie_card", "Nobody", 2)});
    // Common_A is valid and stands first in the chest, so crediting card by card would have left 6
    // points. Staying at 3 shows that the whole chest is checked first.
    EXPECT_ANY_THROW(controller.OpenDrop(bad, DropSourceType::InGame, "level_completion_chest", {}));
    EXPECT_EQ(cards.Get("Common_A").Points(), 3) << "nothing of the chest is credited";
    // The key is known here; the drop is refused because card points have to be an integer amount.
    EXPECT_ANY_THROW(controller.CheckDrop(Drop::BigDouble("zombie_card", "Common_A", 3)));
}

}  // namespace
}  // namespace BWK::Hollowmere::UI::Code::DropBuilders
