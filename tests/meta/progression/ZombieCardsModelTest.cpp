/*
 * Checks the card collection as a whole: editing the deck, counting revealed and free cards,
 * reading a damaged save, sorting and the remembered upgrade key. The fixture's deck variable is a
 * saved list of keys shared by test and model, so a test can write it directly and read the model,
 * or edit through the model and read the list. Adding to a full deck takes two calls:
 * AddCardToDeck parks the card as CardToDeckAdd, and the next SelectCard picks the card it
 * replaces.
 */
#include "meta/progression/ZombieCardsModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/globals/GlobalsSaveControl.h"
#include "foundation/savegame/GameSaver.h"
#include "platform/reactive/Computed.h"
#include "tests/meta/progression/CardTestKit.h"

namespace BWK::Hollowmere::ECS::Code::ZombieCollection {
namespace {

using testing::CardRow;
using Keys = std::vector<std::string>;

class ZombieCardsModelTest : public testing::CardTest {
protected:
    // Cards "a" to "f", all revealed, and the saved deck `slots`.
    ZombieCardsModel& WithDeck(Keys slots) {
        std::vector<ZombieCardDef> rows;
        for (const char* key : {"a", "b", "c", "d", "e", "f"})
            rows.push_back(CardRow(key, ZombieCardRarity::Common, 1));
        // The list is filled before the model is built, so the model starts out with this deck. An
        // empty string marks a free slot that keeps its position.
        deck->SetValue(std::move(slots));
        return BuildCards(std::move(rows));
    }
    // The deck as keys, "-" for an empty slot.
    static Keys Shown(const ZombieCardsModel& cards) {
        Keys keys;
        // Deck() gives a null pointer for an empty slot, so it has to be tested before the key is
        // read.
        for (const ZombieCardModel* card : cards.Deck()) keys.push_back(card ? card->Key() : "-");
        return keys;
    }
};

TEST_F(ZombieCardsModelTest, AddingFillsTheFirstEmptySlotOrAppends) {
    // The gap is at slot 1, so "b" goes there instead of behind "d", and the other cards keep
    // their places.
    ZombieCardsModel& cards = WithDeck({"a", "", "c", "d"});
    cards.AddCardToDeck(cards.Get("b"));
    EXPECT_EQ(deck->Value(), (Keys{"a", "b", "c", "d"}));
    EXPECT_EQ(cards.CardToDeckAdd(), nullptr);

    // Two entries and no gap: the list is shorter than the four slots, so the card is appended.
    deck->SetValue({"a", "b"});
    cards.AddCardToDeck(cards.Get("c"));
    EXPECT_EQ(deck->Value(), (Keys{"a", "b", "c"}));
    EXPECT_EQ(Shown(cards), (Keys{"a", "b", "c"}));
}

TEST_F(ZombieCardsModelTest, AFullDeckReplacesThePickedCard) {
    ZombieCardsModel& cards = WithDeck({"a", "b", "c", "d"});
    cards.SelectCard(&cards.Get("a"));
    // All four slots are taken, so the list stays as it is and "e" waits for a pick.
    cards.AddCardToDeck(cards.Get("e"));
    EXPECT_EQ(deck->Value(), (Keys{"a", "b", "c", "d"}));
    EXPECT_EQ(cards.CardToDeckAdd(), &cards.Get("e"));
    EXPECT_EQ(cards.SelectedCard(), nullptr) << "adding clears the selection";

    // While a card waits, selecting means "replace this one": "e" takes slot 2 from "c" and
    // becomes the selected card in its place.
    cards.SelectCard(&cards.Get("c"));
    EXPECT_EQ(deck->Value(), (Keys{"a", "b", "e", "d"}));
    EXPECT_EQ(cards.SelectedCard(), &cards.Get("e"));
    EXPECT_EQ(cards.CardToDeckAdd(), nullptr);

    // Picking a card outside the deck changes no slot, selects the waiting card and ends the mode.
    cards.AddCardToDeck(cards.Get("f"));
    // "c" was replaced above and is now outside the deck, so there is no slot to swap.
    cards.SelectCard(&cards.Get("c"));
    EXPECT_EQ(deck->Value(), (Keys{"a", "b", "e", "d"}));
    EXPECT_EQ(cards.SelectedCard(), &cards.Get("f"));
    EXPECT_EQ(cards.CardToDeckAdd(), nullptr);
    // With no card waiting, selecting is a plain selection again.
    cards.SelectCard(&cards.Get("a"));
    EXPECT_EQ(cards.SelectedCard(), &cards.Get("a"));
}

TEST_F(ZombieCardsModelTest, RemovingEmptiesTheSlotAndKeepsTheOthers) {
    ZombieCardsModel& cards = WithDeck({"a", "b", "c"});
    cards.SelectCard(&cards.Get("a"));
    cards.RemoveCardFromDeck(cards.Get("b"));
    // The slot is blanked, not erased. Erasing it would move "c" from slot 2 to slot 1.
    EXPECT_EQ(deck->Value(), (Keys{"a", "", "c"}));
    EXPECT_EQ(Shown(cards), (Keys{"a", "-", "c"}));
    EXPECT_EQ(cards.CardsInDeck(), 2);
    EXPECT_EQ(cards.SelectedCard(), nullptr);

    // A card outside the deck: only the selection and a waiting card are cleared.
    deck->SetValue({"a", "b", "c", "d"});
    // The deck is full, so this leaves "e" waiting, which gives the next call something to cancel.
    cards.AddCardToDeck(cards.Get("e"));
    cards.RemoveCardFromDeck(cards.Get("f"));
    EXPECT_EQ(deck->Value(), (Keys{"a", "b", "c", "d"}));
    EXPECT_EQ(cards.CardToDeckAdd(), nullptr);
    EXPECT_EQ(cards.SelectedCard(), &cards.Get("e")) << "ending replace mode selects the waiting card";
}

TEST_F(ZombieCardsModelTest, FreePlacesCountTheRevealedCardsNotYetInTheDeck) {
    struct Case {
        std::int32_t revealed;
        Keys deck;
        std::int32_t expected;
    };
    // The expected numbers are the smaller of free slots and revealed cards outside the deck, with
    // 0 as the floor. For 5 revealed and "a", "", "c", two cards are in the deck: 4 - 2 = 2 slots
    // against 5 - 2 = 3 cards gives 2. For 2 revealed and three in the deck the difference is -1,
    // which must read as 0.
    const std::vector<Case> cases = {
        {3, {"a"}, 2}, {6, {"a", "b", "c", "d"}, 0}, {2, {"a", "b", "c"}, 0},
        {0, {}, 0},    {5, {"a", "", "c"}, 2},       {1, {"", "", "", ""}, 1},
    };
    std::vector<ZombieCardDef> rows;
    for (const char* key : {"a", "b", "c", "d", "e", "f"}) rows.push_back(CardRow(key));
    ZombieCardsModel& cards = BuildCards(std::move(rows));
    for (const Case& c : cases) {
        // The first c.revealed cards get rank 1 and the rest go back to 0, since the previous case
        // may have revealed more.
        for (std::int32_t i = 0; i < cards.CardsTotal(); ++i)
            cards.Values()[i]->Def().rank->SetValue(i < c.revealed ? 1 : 0);
        deck->SetValue(c.deck);
        EXPECT_EQ(cards.CardsRevealed(), c.revealed);
        EXPECT_EQ(cards.CardsCanBeAddedToDeck(), c.expected)
            << c.revealed << " revealed, " << cards.CardsInDeck() << " in the deck";
    }
    EXPECT_EQ(cards.CardsTotal(), 6);
}

TEST_F(ZombieCardsModelTest, CountsFollowTheDeckAndTheRanksAtOnce) {
    ZombieCardsModel& cards = WithDeck({"a"});
    // A derived value stands in for a reader such as a counter on screen. It starts at 3: one card
    // in the deck leaves three slots, and five revealed cards are still outside it.
    hm::reactive::Computed<std::int32_t> badge(hm::reactive::Lifetime::Eternal(),
                                               [&cards] { return cards.CardsCanBeAddedToDeck(); });
    EXPECT_EQ(badge.Value(), 3);
    cards.AddCardToDeck(cards.Get("b"));
    EXPECT_EQ(badge.Value(), 2) << "the in-place edit reaches readers before the frame ends";
    EXPECT_FALSE(cards.AnyUpgradeAvailable());
    // Ten points are exactly the price of the first step at rank 1, so this card alone turns the
    // answer to true.
    cards.Get("f").AddPoints(10);
    EXPECT_TRUE(cards.AnyUpgradeAvailable());

    // The deck is saved with the next save.
    Skerrow::Globals::GlobalsSaveControl::SaveNow();
    EXPECT_EQ(Brindlewick::Modules::SaveGame::GameSaver::GetString("SKERROW__GLOBALS_VARIABLES_zombie_cards_deck"),
              R"({"list":["a","b"]})");
}

TEST_F(ZombieCardsModelTest, ADamagedSavedDeckReadsAsEmptySlots) {
    // Two kinds of damage at once: a key that no row has, and six entries for four slots. "e" and
    // "f" are cut off, and the unknown key keeps its slot as an empty one, so three cards remain.
    Brindlewick::Modules::SaveGame::GameSaver::SetString("SKERROW__GLOBALS_VARIABLES_zombie_cards_deck",
                                                         R"({"list":["a","retired","c","d","e","f"]})");
    std::vector<ZombieCardDef> rows;
    for (const char* key : {"a", "b", "c", "d", "e", "f"}) rows.push_back(CardRow(key, ZombieCardRarity::Common, 1));
    ZombieCardsModel& cards = BuildCards(std::move(rows));
    EXPECT_EQ(Shown(cards), (Keys{"a", "-", "c", "d"}));
    EXPECT_EQ(cards.CardsInDeck(), 3);
    EXPECT_TRUE(log->Contains(hm::core::LogLevel::Warning,
                              "[ZombieCards] Deck slot 1 names the card 'retired', which is not in TabrelTableModel "
                              "'ZombieCards'; the slot counts as empty"));
    EXPECT_TRUE(log->Contains(hm::core::LogLevel::Warning,
                              "[ZombieCards] The saved deck has 6 entries; only the first 4 are used"));
    cards.AddCardToDeck(cards.Get("b"));
    EXPECT_EQ(Shown(cards), (Keys{"a", "b", "c", "d"})) << "the unknown key's slot takes the next card";
}

TEST_F(ZombieCardsModelTest, SortModeCyclesAndTheUpgradeKeyStays) {
    ZombieCardsModel& cards = WithDeck({});
    EXPECT_EQ(cards.CardsSortMode(), ZombieCollectionCardsSortMode::Rank);
    std::vector<ZombieCollectionCardsSortMode> seen;
    // Three toggles visit all three modes and end at Rank, where the cycle began.
    for (int i = 0; i < 3; ++i) {
        cards.ToggleCardSortMode();
        seen.push_back(cards.CardsSortMode());
    }
    EXPECT_EQ(seen, (std::vector{ZombieCollectionCardsSortMode::Rarity, ZombieCollectionCardsSortMode::RarityDescending,
                                 ZombieCollectionCardsSortMode::Rank}));

    // A leftover value shows that a failed call also clears the output string.
    std::string key = "stale";
    EXPECT_FALSE(cards.TryGetUpgradePreview(key));
    EXPECT_EQ(key, "");
    cards.PrepareForUpgrade("c");
    EXPECT_TRUE(cards.TryGetUpgradePreview(key));
    // The second read is deliberate: reading the key does not use it up.
    EXPECT_TRUE(cards.TryGetUpgradePreview(key));
    EXPECT_EQ(key, "c");
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::ZombieCollection
