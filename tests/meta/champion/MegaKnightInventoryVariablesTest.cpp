/*
 * Checks the two saved inventory variables of the champion, the owned pieces and the worn pieces,
 * against the exact JSON text they keep in the save. A test either fills a variable, saves it and
 * reads the stored text back, or plants raw text under the storage key and then makes a variable
 * that has to load it. Making a second variable on the same key stands in for a new run of the
 * game, so planted text must be in place before the variable is made. Damaged entries are expected
 * to go one by one with a warning, while text that has no list at all gives the empty default. The
 * last two tests leave the save alone and cover the editing calls and the change notification.
 */
#include <gtest/gtest.h>

#include "foundation/globals/GlobalsSaveControl.h"
#include "foundation/savegame/GameSaver.h"
#include "meta/champion/MegaKnightInventoryVariables.h"
#include "platform/core/Guid.h"
#include "tests/meta/models/ModelTestKit.h"

namespace BWK::Hollowmere::ECS::Code::testing {
namespace {

using MegaKnight::GlobalVariableMegaKnightCards;
using MegaKnight::GlobalVariableMegaKnightEquipment;
using MegaKnight::MegaKnightItemCategory;
using Brindlewick::Modules::SaveGame::GameSaver;

// Storage keys as the save sees them: the customKey of the variable with a fixed prefix in front.
// Tests use them to read or plant raw text, so they have to stay in step with the customKey values
// in the fixture below. If they drift apart, the planted text is never loaded.
constexpr const char* kCardsKey = "SKERROW__GLOBALS_VARIABLES_mega_knight_cards";
constexpr const char* kEquipmentKey = "SKERROW__GLOBALS_VARIABLES_mega_knight_equipment";

class MegaKnightInventoryVariables : public ModelTest {
protected:
    // Builds a new variable on the same key at each call and returns it by value. Calling it twice
    // in a test gives two separate objects that share nothing but the saved text.
    GlobalVariableMegaKnightCards MakeCards() {
        return GlobalVariableMegaKnightCards({.name = "MegaKnightCards", .customKey = "mega_knight_cards", .autoSave = true});
    }
    GlobalVariableMegaKnightEquipment MakeEquipment() {
        return GlobalVariableMegaKnightEquipment(
            {.name = "MegaKnightEquipment", .customKey = "mega_knight_equipment", .autoSave = true});
    }
    // Folds over the comma operator, so the variables are saved one after another from left to
    // right.
    void SaveNow(auto&... variables) { (variables.SaveData(), ...); }
};

// The comparison is on the exact text, so field names, field order and the absence of spaces are
// part of the saved format. A change here means that existing saves need a migration.
TEST_F(MegaKnightInventoryVariables, OwnedPiecesRoundTripInTheirStoredForm) {
    auto cards = MakeCards();
    EXPECT_EQ(cards.Serialize(cards.Value()), R"({"list":[]})") << "an empty list is an object with an empty list";
    cards.Add("id-1", "Helmet_Iron", 2, 0);
    cards.Add("id-2", "Weapon_Iron", 1, 3);
    SaveNow(cards);
    EXPECT_EQ(GameSaver::GetString(kCardsKey),
              R"({"list":[{"cardId":"id-1","cardKey":"Helmet_Iron","cardRank":2,"cardLevel":0},)"
              R"({"cardId":"id-2","cardKey":"Weapon_Iron","cardRank":1,"cardLevel":3}]})");
    // Made after the save, so its contents can come only from the stored text and not from the
    // object that wrote it.
    auto loaded = MakeCards();
    EXPECT_EQ(loaded.Value(), cards.Value());
}

// Shoes are set before Helmet and the text keeps that order, 5 then 0, so entries are stored in
// the order of wearing and not sorted by category. The numbers are the enum values, which makes
// renumbering the categories a change of the save format.
TEST_F(MegaKnightInventoryVariables, WornPiecesRoundTripInTheirStoredForm) {
    auto equipment = MakeEquipment();
    equipment.SetCard(MegaKnightItemCategory::Shoes, "id-9");
    equipment.SetCard(MegaKnightItemCategory::Helmet, "id-1");
    SaveNow(equipment);
    EXPECT_EQ(GameSaver::GetString(kEquipmentKey), R"({"list":[{"category":5,"cardId":"id-9"},{"category":0,"cardId":"id-1"}]})");
    auto loaded = MakeEquipment();
    EXPECT_EQ(loaded.Value(), equipment.Value());
}

// A damaged saved entry goes, with a warning; its neighbours load.
TEST_F(MegaKnightInventoryVariables, ADamagedSavedPieceIsDroppedAndTheRestLoads) {
    // The damaged entry under test and a label for the trace. Each entry is placed between two
    // good ones.
    struct Case {
        const char* what;
        const char* entry;
    };
    const Case cases[] = {
        {"not an object", R"(42)"},
        {"no id", R"({"cardKey":"A","cardRank":1,"cardLevel":0})"},
        {"empty key", R"({"cardId":"x","cardKey":"","cardRank":1,"cardLevel":0})"},
        {"rank as text", R"({"cardId":"x","cardKey":"A","cardRank":"1","cardLevel":0})"},
        {"rank 0", R"({"cardId":"x","cardKey":"A","cardRank":0,"cardLevel":0})"},
        {"rank beyond 32 bits", R"({"cardId":"x","cardKey":"A","cardRank":9999999999,"cardLevel":0})"},
        {"negative level", R"({"cardId":"x","cardKey":"A","cardRank":1,"cardLevel":-1})"},
        {"fractional level", R"({"cardId":"x","cardKey":"A","cardRank":1,"cardLevel":0.5})"},
        {"an id owned twice", R"({"cardId":"good","cardKey":"B","cardRank":4,"cardLevel":0})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The warning count below is exact, so messages left by the previous case have to go
        // first.
        log.Sink().Clear();
        // Puts the damaged entry at index 1, between "good" and "last". The neighbour after it
        // shows that loading goes on past the damage instead of stopping there.
        GameSaver::SetString(kCardsKey, std::string(R"({"list":[{"cardId":"good","cardKey":"A","cardRank":2,"cardLevel":1},)") +
                                            c.entry + R"(,{"cardId":"last","cardKey":"C","cardRank":3,"cardLevel":0}]})");
        auto cards = MakeCards();
        ASSERT_EQ(cards.Value().size(), 2u);
        // In the "owned twice" case the damaged entry also has the id "good", but with key B and
        // rank 4. Finding A with rank 2 here shows that the first owner of an id wins.
        EXPECT_EQ(cards.Value()[0], (GlobalVariableMegaKnightCards::Item{"good", "A", 2, 1}));
        EXPECT_EQ(cards.Value()[1].cardId, "last");
        EXPECT_TRUE(log->ContainsFragment("Dropped saved entry 1 of 'MegaKnightCards'"));
        EXPECT_EQ(log->Count(hm::core::LogLevel::Warning), 1u);
    }
}

TEST_F(MegaKnightInventoryVariables, ADamagedWornEntryIsDroppedAndTheRestLoads) {
    // Five entries, of which two stay. Category 6 is out of range, the second category 1 repeats a
    // slot and category 2 has no cardId, which makes the three warnings counted below.
    GameSaver::SetString(kEquipmentKey, R"({"list":[{"category":1,"cardId":"w"},{"category":6,"cardId":"x"},)"
                                        R"({"category":1,"cardId":"y"},{"category":2},{"category":3,"cardId":"b"}]})");
    auto equipment = MakeEquipment();
    std::string id;
    EXPECT_TRUE(equipment.TryGetCard(MegaKnightItemCategory::Weapon, id));
    EXPECT_EQ(id, "w") << "a second entry for one slot goes";
    EXPECT_TRUE(equipment.TryGetCard(MegaKnightItemCategory::Body, id));
    EXPECT_FALSE(equipment.TryGetCard(MegaKnightItemCategory::Shield, id));
    EXPECT_EQ(equipment.Value().size(), 2u);
    EXPECT_EQ(log->Count(hm::core::LogLevel::Warning), 3u);
}

TEST_F(MegaKnightInventoryVariables, TextThatIsNoInventoryLoadsTheDefaultAndIsLogged) {
    // Four texts that fail at different depths: nothing to parse, no JSON, JSON whose root is an
    // array, and an object whose list is not an array. The whole value is given up here, unlike a
    // single bad entry in a good list.
    for (const char* text : {"", "not json", "[1,2]", R"({"list":{}})"}) {
        SCOPED_TRACE(text);
        log.Sink().Clear();
        GameSaver::SetString(kCardsKey, text);
        auto cards = MakeCards();
        EXPECT_TRUE(cards.Value().empty());
        EXPECT_TRUE(log->ContainsFragment("Cannot read saved value of '" + std::string(kCardsKey) + "'"));
    }
}

TEST_F(MegaKnightInventoryVariables, AddingRemovingAndLookingUpPieces) {
    auto cards = MakeCards();
    // This form of Add makes the id itself and returns the stored item, so the caller learns the
    // id from the result. Key, rank and level are equal in both calls, which leaves the id as the
    // one thing that tells the pieces apart.
    const auto first = cards.Add("Helmet_Iron", 1, 0);
    const auto second = cards.Add("Helmet_Iron", 1, 0);
    EXPECT_NE(first.cardId, second.cardId) << "equal pieces get their own ids";
    EXPECT_TRUE(hm::core::IsGuidText(first.cardId));
    GlobalVariableMegaKnightCards::Item found;
    EXPECT_TRUE(cards.TryGetById(second.cardId, found));
    EXPECT_EQ(found, second);
    // The item still holds the second piece from the lookup above, so the check after this call
    // proves that a miss overwrites it.
    EXPECT_FALSE(cards.TryGetById("missing", found));
    EXPECT_EQ(found, GlobalVariableMegaKnightCards::Item{}) << "a miss leaves the item empty";

    const auto before = cards.Value();
    cards.RemoveById("missing");
    EXPECT_EQ(cards.Value(), before);
    cards.RemoveById(first.cardId);
    ASSERT_EQ(cards.Value().size(), 1u);
    EXPECT_EQ(cards.Value()[0], second);
}

TEST_F(MegaKnightInventoryVariables, WearingChangesTheValueOnlyOnARealChange) {
    auto equipment = MakeEquipment();
    int changes = 0;
    // Counts notifications, not calls of SetCard. The expected run is "a" 1, "a" again 1, "b" 2,
    // the empty id 3, and the reset of the empty slot still 3.
    auto subscription = equipment.Subscribe([&](const auto&) { ++changes; });
    // Each step gets its own frame end, so that its change is delivered and counted apart from the
    // next one.
    const auto frameEnd = [] { Skerrow::Globals::GlobalsUpdater::ProcessFrameEnd(); };
    equipment.SetCard(MegaKnightItemCategory::Weapon, "a");
    frameEnd();
    equipment.SetCard(MegaKnightItemCategory::Weapon, "a");
    frameEnd();
    EXPECT_EQ(changes, 1) << "the same id twice is one change";
    equipment.SetCard(MegaKnightItemCategory::Weapon, "b");
    frameEnd();
    std::string id;
    EXPECT_TRUE(equipment.TryGetCard(MegaKnightItemCategory::Weapon, id));
    EXPECT_EQ(id, "b");
    EXPECT_EQ(equipment.Value().size(), 1u) << "another id replaces the slot's entry";
    // An empty id takes the entry out of the slot rather than storing an empty one. The lookup
    // after it also has to empty the string, which still held "b".
    equipment.SetCard(MegaKnightItemCategory::Weapon, "");
    EXPECT_FALSE(equipment.TryGetCard(MegaKnightItemCategory::Weapon, id));
    EXPECT_TRUE(id.empty());
    frameEnd();
    equipment.ResetCard(MegaKnightItemCategory::Weapon);
    frameEnd();
    EXPECT_EQ(changes, 3) << "clearing an empty slot changes nothing";
    subscription.Dispose();
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::testing
