/*
 * Drives the card drop handler directly, without a controller, over a card list variable and a
 * predicate that knows a single item key. A drop names its card as key$rank; the handler checks
 * the key and the rank, then appends a new card to the list.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "foundation/drops/Drop.h"
#include "foundation/globals/GlobalsUpdater.h"
#include "platform/core/Exceptions.h"
#include "ui/app/drops/handlers/MegaKnightCardDropHandler.h"

namespace BWK::Hollowmere::UI::Code::DropHandlers {
namespace {

using Velloran::DropSystem::Drop;
using Velloran::DropSystem::DropSourceType;

class MegaKnightCardDropHandlerTest : public ::testing::Test {
protected:
    // The updater is reached through static calls, so its state would carry over into the next
    // test without this reset.
    void TearDown() override { Skerrow::Globals::GlobalsUpdater::Reset(); }

    ECS::Code::MegaKnight::GlobalVariableMegaKnightCards cards{{.name = "Cards", .customKey = "", .defaultValue = {}}};
    // Takes `cards`, which therefore has to be declared first.
    MegaKnightCardDropHandler handler{cards, [](const std::string& key) { return key == "Helmet_Iron"; }};
};

TEST_F(MegaKnightCardDropHandlerTest, OneDropIsOneNewCardAtLevelZero) {
    const Drop drop = Drop::Int("mega_knight_card", "Helmet_Iron$3", 5);
    ASSERT_TRUE(handler.CanOpenDrop(drop));
    // The item key is valid, so the type alone decides here.
    EXPECT_FALSE(handler.CanOpenDrop(Drop::Int("zombie_card", "Helmet_Iron$3", 1)));
    handler.OpenDrop(drop, DropSourceType::Iap, "store", std::nullopt);
    handler.OpenDrop(drop, DropSourceType::Iap, "store", std::nullopt);
    ASSERT_EQ(cards.Value().size(), 2u) << "the amount is not read";
    EXPECT_EQ(cards.Value()[0].cardKey, "Helmet_Iron");
    EXPECT_EQ(cards.Value()[0].cardRank, 3);
    EXPECT_EQ(cards.Value()[0].cardLevel, 0);
    // Two cards of the same key and rank are still separate cards, told apart by their id.
    EXPECT_NE(cards.Value()[0].cardId, cards.Value()[1].cardId);
}

TEST_F(MegaKnightCardDropHandlerTest, AnUnknownItemOrABadRankIsRefusedBeforeAnythingIsCredited) {
    EXPECT_THROW(handler.CheckDrop(Drop::Int("mega_knight_card", "Sword_Gone$1", 1)), hm::core::KeyNotFoundException);
    EXPECT_THROW(handler.CheckDrop(Drop::Int("mega_knight_card", "Helmet_Iron$0", 1)), hm::core::ArgumentOutOfRangeException);
    EXPECT_THROW(handler.CheckDrop(Drop::Int("mega_knight_card", "Helmet_Iron$x", 1)), hm::core::FormatException);
    // Called without CheckDrop first: OpenDrop refuses the unknown key by itself, and the list
    // stays empty.
    EXPECT_THROW(handler.OpenDrop(Drop::Int("mega_knight_card", "Sword_Gone$1", 1), DropSourceType::InGame, "chest", std::nullopt),
                 hm::core::KeyNotFoundException);
    EXPECT_TRUE(cards.Value().empty());
}

}  // namespace
}  // namespace BWK::Hollowmere::UI::Code::DropHandlers
