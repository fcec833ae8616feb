/*
 * Checks one zombie card at a time: how points reveal it and raise its rank, which location level
 * opens it, how bad saved or table data is handled, and what it costs in energy. A test shapes
 * rows with CardRow, hands them to BuildCards and looks the card up in the returned model. Saved
 * rank and points can then be set through the card's row, which puts a card in a state without
 * playing up to it. The fixture's log, analytics recorder and location index are shared by model
 * and test, so side effects are read back from there.
 */
#include "meta/progression/ZombieCardModel.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "boosts/BigDoubleBoost.h"
#include "boosts/markers/BoostMarkers.h"
#include "foundation/savegame/GameSaver.h"
#include "tests/meta/progression/CardTestKit.h"

namespace BWK::Hollowmere::ECS::Code::ZombieCollection {
namespace {

using testing::CardRow;
using GameSaver = Brindlewick::Modules::SaveGame::GameSaver;

class ZombieCardModelTest : public testing::CardTest {};

TEST_F(ZombieCardModelTest, FirstPointsRevealAtTheBaseRankAndReportTheReveal) {
    auto epic = CardRow("Zombie_Frozen", ZombieCardRarity::Epic);
    ZombieCardsModel& cards = BuildCards({CardRow("Zombie", ZombieCardRarity::Common, 1), epic});
    ZombieCardModel& card = cards.Get("Zombie_Frozen");
    ASSERT_FALSE(card.Revealed());
    ASSERT_TRUE(card.UpgradeLocked());

    // Zero points are enough to reveal: the call itself lifts the rank from 0 to the base rank.
    // The reported total is 2 because "Zombie" starts at rank 1 and already counts as revealed.
    card.AddPoints(0);
    EXPECT_EQ(card.Rank(), card.BaseRank());
    EXPECT_TRUE(card.Revealed());
    EXPECT_EQ(card.Points(), 0);
    ASSERT_EQ(analytics->sent.size(), 1u);
    EXPECT_EQ(analytics->sent[0].name, "zombie_card_reveal");
    EXPECT_EQ(analytics->ArgTexts(0),
              (std::vector<std::string>{"card_key=Zombie_Frozen", "card_rarity=Epic", "total_card_revealed=2"}));

    // Already revealed: points add up, the rank stays, nothing is reported.
    card.AddPoints(7);
    cards.Get("Zombie").AddPoints(3);
    EXPECT_EQ(card.Points(), 7);
    EXPECT_EQ(card.Rank(), 1);
    EXPECT_EQ(cards.Get("Zombie").Rank(), 1);
    EXPECT_EQ(analytics->sent.size(), 1u);
}

TEST_F(ZombieCardModelTest, ARankStepCostsTheRarityPointsAboveTheBaseRank) {
    // Points per step: 10 + 10 n (n = steps above the base rank 1); the rarity caps ranks at 5.
    struct Case {
        const char* name;
        std::int32_t rank, points;
        bool upgrades;
        std::int32_t rankAfter, pointsAfter;
    };
    // The price depends on the rank before the step. At rank 2 it is 10 + 10 * 1 = 20, so 25
    // points leave 5 at rank 3; at rank 3 it is 30, so 29 points change nothing. Rank 0 is priced
    // like the base rank, giving 500 - 10 = 490.
    const std::vector<Case> cases = {
        {"exact points at the base rank leave none", 1, 10, true, 2, 0},
        {"leftover points carry over", 2, 25, true, 3, 5},
        {"one point short", 3, 29, false, 3, 29},
        {"at the maximum rank with plenty of points", 5, 500, false, 5, 500},
        {"not revealed: the first step's price, no lock", 0, 500, true, 1, 490},
    };
    std::vector<ZombieCardDef> rows;
    // One card per case, in case order, so that index i below finds the card belonging to
    // cases[i].
    for (size_t i = 0; i < cases.size(); ++i) rows.push_back(CardRow("Card" + std::to_string(i)));
    ZombieCardsModel& cards = BuildCards(std::move(rows));
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        ZombieCardModel& card = *cards.Values()[i];
        card.Def().rank->SetValue(c.rank);
        card.Def().points->SetValue(c.points);
        // Log and analytics are shared by the whole loop. Without clearing them, an entry left by
        // an earlier case could satisfy or spoil the checks of this one.
        log.Sink().Clear();
        analytics->sent.clear();
        // The clamp keeps rank 0 from counting as minus one step, which would make the price 0
        // instead of 10.
        EXPECT_EQ(card.PointsForRankUp(), 10 + 10 * std::max(0, c.rank - 1)) << c.name;
        EXPECT_EQ(card.UpgradeAvailable(), c.upgrades) << c.name;

        card.Upgrade();
        EXPECT_EQ(card.Rank(), c.rankAfter) << c.name;
        EXPECT_EQ(card.Points(), c.pointsAfter) << c.name;
        if (c.upgrades) {
            // This must be an ASSERT, since the lines after it index the first event.
            ASSERT_EQ(analytics->sent.size(), 1u) << c.name;
            EXPECT_EQ(analytics->sent[0].name, "zombie_card_upgrade");
            EXPECT_EQ(analytics->ArgTexts(0), (std::vector<std::string>{"card_key=" + card.Key(), "card_rarity=Common",
                                                                        "card_rank=" + std::to_string(c.rankAfter)}));
        } else {
            EXPECT_TRUE(log->Contains(hm::core::LogLevel::Error, "[ZombieCards] Failed to upgrade zombie card"))
                << c.name;
            EXPECT_TRUE(analytics->sent.empty()) << c.name;
        }
    }
    EXPECT_TRUE(cards.Values()[3]->AtMaxRank());
    EXPECT_TRUE(cards.Values()[3]->UpgradeLocked());
}

TEST_F(ZombieCardModelTest, PointsSaturateInsteadOfWrapping) {
    ZombieCardsModel& cards = BuildCards({CardRow("Zombie", ZombieCardRarity::Common, 1)});
    ZombieCardModel& card = cards.Get("Zombie");
    // The balance starts 5 below the largest 32-bit value, so adding 100 passes it by 95. The
    // result has to stay at the limit; a wrapped negative balance would also make the upgrade
    // unavailable.
    card.Def().points->SetValue(std::numeric_limits<std::int32_t>::max() - 5);
    card.AddPoints(100);
    EXPECT_EQ(card.Points(), std::numeric_limits<std::int32_t>::max());
    EXPECT_TRUE(card.UpgradeAvailable());
}

TEST_F(ZombieCardModelTest, TheRequiredLevelCountsFromTheLocationIndex) {
    auto later = CardRow("Zombie_Healer");
    // The index counts from 0 and the level from 1: index 1 is level 2 and still too low, while
    // index 2 is level 3 and opens the card.
    later.requiredLevel = 3;
    auto hidden = CardRow("Zombie_Secret");
    hidden.baseVisible = false;
    ZombieCardsModel& cards = BuildCards({CardRow("Zombie"), later, hidden});
    const ZombieCardModel& first = cards.Get("Zombie");
    const ZombieCardModel& healer = cards.Get("Zombie_Healer");
    const ZombieCardModel& secret = cards.Get("Zombie_Secret");

    EXPECT_TRUE(first.HasRequiredLevel());
    for (std::int32_t index : {0, 1}) {
        locationIndex.SetValue(index);
        EXPECT_FALSE(healer.HasRequiredLevel()) << index;
        // Joined with "or" under EXPECT_FALSE, so one true answer among the three is enough to
        // fail.
        EXPECT_FALSE(healer.VisibleInStats() || healer.CanDropFromChest() || healer.UnlockedInDeck()) << index;
    }
    locationIndex.SetValue(2);
    EXPECT_TRUE(healer.HasRequiredLevel() && healer.VisibleInStats() && healer.CanDropFromChest() &&
                healer.UnlockedInDeck());
    EXPECT_TRUE(secret.HasRequiredLevel());
    EXPECT_FALSE(secret.CanDropFromChest()) << "a card not listed in the collection never drops";

    // With the collection on, every card can be taken into battle whatever the level.
    locationIndex.SetValue(0);
    // The index is back at 0, where the healer lacks its level, so the deck answer can come only
    // from the switch. The level check itself is not affected by it.
    cards.SetCollectionSwitch([] { return true; });
    EXPECT_TRUE(healer.UnlockedInDeck());
    EXPECT_FALSE(healer.HasRequiredLevel());
}

TEST_F(ZombieCardModelTest, ASavedRankOutsideTheRarityIsClampedOnLoad) {
    // The values are stored as text under the full storage key, and before BuildCards, because the
    // clamping happens while the model loads. Rank 0 is a legal lower bound, meaning not revealed,
    // so -3 becomes 0 rather than the base rank 1.
    GameSaver::SetString("SKERROW__GLOBALS_VARIABLES_Cards.Broken.rank", "-3");
    GameSaver::SetString("SKERROW__GLOBALS_VARIABLES_Cards.Edited.rank", "99");
    ZombieCardsModel& cards = BuildCards({CardRow("Broken"), CardRow("Edited")});
    EXPECT_EQ(cards.Get("Broken").Rank(), 0);
    EXPECT_EQ(cards.Get("Edited").Rank(), 5);
    // The price of a step is computed from the rank, so a saved 99 must already be 5 by the time
    // it is asked for.
    EXPECT_NO_THROW((void)cards.Get("Edited").PointsForRankUp());
    EXPECT_TRUE(log->Contains(hm::core::LogLevel::Warning,
                              "[Models] Saved rank 'Cards.Edited.rank' is 99, outside [0, 5]; using 5"));
}

TEST_F(ZombieCardModelTest, ACardNeedsItsRarityRowAndItsSavedValues) {
    Rarities().MutableItems().pop_back();  // no "Elder" row
    EXPECT_THROW(
        {
            try {
                // The inner catch checks the message and rethrows, because EXPECT_THROW by itself
                // sees just the exception type. The same pattern is used again below.
                BuildCards({CardRow("Zombie"), CardRow("Zombie_Ancient", ZombieCardRarity::Elder)});
            } catch (const hm::core::InvalidOperationException& e) {
                EXPECT_STREQ(e.what(), "Zombie card rarity 'Elder' not found");
                throw;
            }
        },
        hm::core::InvalidOperationException);

    auto unsaved = CardRow("Zombie");
    // Dropping the pointer stands for a row without that storage key. This row is Common, so the
    // removed "Elder" row plays no part in the second failure.
    unsaved.points.reset();
    EXPECT_THROW(
        {
            try {
                BuildCards({unsaved});
            } catch (const hm::core::InvalidOperationException& e) {
                EXPECT_STREQ(e.what(),
                             "Zombie card 'Zombie' has no saved 'points' variable (a storage key) in its row");
                throw;
            }
        },
        hm::core::InvalidOperationException);
}

TEST_F(ZombieCardModelTest, ANullListIsAListWithoutFormulas) {
    for (auto& rarity : Rarities().MutableItems()) rarity.points.reset();
    auto row = CardRow("Zombie", ZombieCardRarity::Common, 1);
    row.boostUnitDamage.reset();
    row.boostInDeckEnergyRate.reset();
    const ZombieCardModel& card = *BuildCards({row}).Values()[0];
    // A null list in the row still gives a non-null boost object, which callers can ask for
    // IsValid without a null check. The assertion guards the two dereferences that follow.
    ASSERT_TRUE(card.BoostDamage() && card.BoostInDeckEnergyRate());
    EXPECT_FALSE(card.BoostDamage()->IsValid());
    EXPECT_FALSE(card.BoostInDeckEnergyRate()->IsValid());
    try {
        (void)card.PointsForRankUp();
        ADD_FAILURE() << "a rarity without points has no price";
    } catch (const hm::core::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "Has no formula or formula invalid");
    }
}

TEST_F(ZombieCardModelTest, EnergyCostIsTheBaseWithTheCardBoostsAtTheCardRow) {
    using namespace Components;
    // The two rows share the same base cost of 10, so a difference between the cards can come only
    // from boosts. These are registered under a row index, here the one of "Zombie_Toxic".
    ZombieCardsModel& cards = BuildCards({CardRow("Zombie", ZombieCardRarity::Common, 1, 10), CardRow("Zombie_Toxic")});
    const ZombieCardModel& toxic = cards.Get("Zombie_Toxic");
    hm::reactive::Atom<double> discount("discount", 0.0);
    Boosts::BigDoubleBoost::Register<ZombieCardEnergyCostAdditiveBoostMarker>(
        toxic.Index(), [] { return Skerrow::Numeric::BigDouble(5.0); });
    // The atom is captured by value, yet the later SetValue on the original reaches this boost. At
    // 0 percent it changes nothing, so the first check sees 10 + 5 = 15.
    Boosts::BigDoubleBoost::Register<ZombieCardEnergyCostPercentBoostMarker>(
        toxic.Index(), [discount] { return Skerrow::Numeric::BigDouble(discount.Value()); });
    EXPECT_DOUBLE_EQ(toxic.EnergyCost().ToDoubleUnsafe(), 15.0);
    EXPECT_DOUBLE_EQ(cards.Get("Zombie").EnergyCost().ToDoubleUnsafe(), 10.0) << "boosts of another row";
    discount.SetValue(-20.0);  // percents apply to the boosted cost, with the float 0.01
    // About 12, but not exactly: 0.01f widened to double is slightly below 0.01, and the expected
    // value has to repeat that to match within the few units in the last place that
    // EXPECT_DOUBLE_EQ allows.
    EXPECT_DOUBLE_EQ(toxic.EnergyCost().ToDoubleUnsafe(), 15.0 + 15.0 * -20.0 * static_cast<double>(0.01f));
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::ZombieCollection
