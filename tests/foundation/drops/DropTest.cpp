/*
 * A drop is a value holding an item type, an item key and one amount, which is an integer, a
 * BigDouble or a list of child drops. The factory chosen fixes the kind of amount, and reading it
 * as another kind throws instead of converting. Text forms, comparison and copying are covered for
 * all three kinds, including nested loot boxes.
 */
#include <gtest/gtest.h>

#include "tests/foundation/drops/DropTestKit.h"

#include <functional>

#include "foundation/drops/Drop.h"
#include "platform/core/Exceptions.h"

namespace Velloran::DropSystem {
namespace {

using Skerrow::Numeric::BigDouble;

TEST(Drop, FactoriesSetOnlyTheirAmountAndZeroTheRest) {
    const Drop gems = Drop::Int("hard_currency", "Gems", 50);
    EXPECT_EQ(gems.AmountType(), DropAmountType::Int);
    EXPECT_EQ(gems.IntAmount(), 50);
    EXPECT_EQ(gems.ItemKey(), "Gems");
    EXPECT_EQ(gems.ToString(), "[Drop: type=hard_currency, key=Gems, intAmount=50]");

    // Mantissa and exponent: 1.5 times 10 to the power of 3 is the 1500 expected below.
    const Drop bones = Drop::BigDouble("currency", "bones", BigDouble(1.5, 3));
    EXPECT_EQ(bones.AmountType(), DropAmountType::BigDouble);
    EXPECT_EQ(bones.BigDoubleAmount(), BigDouble(1500));
    EXPECT_EQ(bones.ToString(), "[Drop: type=currency, key=bones, bigDoubleAmount=1500]");

    const Drop chest = Drop::LootBox("chest", "wood", std::vector<Drop>{gems, bones});
    EXPECT_EQ(chest.LootBoxDrops().size(), 2u);
    // The text is built recursively, with each child printed in its own brackets and separated by
    // a comma and a space.
    EXPECT_EQ(chest.ToString(),
              "[Drop: type=chest, key=wood, lootBoxDrops=[Drop: type=hard_currency, key=Gems, intAmount=50], "
              "[Drop: type=currency, key=bones, bigDoubleAmount=1500]]");
    // An empty DropArray means that no list was given at all. Reading the children still works and
    // yields an empty list, so callers can loop over it without a null check.
    EXPECT_TRUE(Drop::LootBox("chest", "none", DropArray{}).LootBoxDrops().empty()) << "a missing array is empty";
    EXPECT_EQ(Drop::LootBox("chest", "none", DropArray{}).ToString(), "[Drop: type=chest, key=none, lootBoxDrops=]");
}

TEST(Drop, AmountOfAnotherTypeFailsNamingTheActualType) {
    const Drop gems = Drop::Int("hard_currency", "Gems", 1);
    const Drop bones = Drop::BigDouble("currency", "bones", 1);
    const Drop chest = Drop::LootBox("chest", "wood", std::vector<Drop>{});
    // Covers every wrong combination: three kinds of drop, each read through the two accessors
    // that do not fit it.
    const struct {
        std::function<void()> read;
        const char* message;
    } cases[] = {
        {[&] { (void)bones.IntAmount(); }, "Cannot get IntAmount for BigDouble drop"},
        {[&] { (void)chest.IntAmount(); }, "Cannot get IntAmount for LootBox drop"},
        {[&] { (void)gems.BigDoubleAmount(); }, "Cannot get BigDoubleAmount for Int drop"},
        {[&] { (void)chest.BigDoubleAmount(); }, "Cannot get BigDoubleAmount for LootBox drop"},
        {[&] { (void)gems.LootBoxDrops(); }, "Cannot get LootBoxDrops for Int drop"},
        {[&] { (void)bones.LootBoxDrops(); }, "Cannot get LootBoxDrops for BigDouble drop"},
    };
    for (const auto& c : cases) {
        try {
            c.read();
            // Records a failure without leaving the loop, so the remaining cases are still tried.
            ADD_FAILURE() << "no error for: " << c.message;
        } catch (const hm::core::InvalidOperationException& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST(Drop, StringAmountIsTheIntegerTheCompactNumberOrTheChildCount) {
    EXPECT_EQ(Drop::Int("hard_currency", "Gems", 1500).GetStringAmount(), "1500");
    EXPECT_EQ(Drop::Int("hard_currency", "Gems", -7).GetStringAmount(), "-7");
    // A BigDouble of 1500 is shortened to "1.50K", while the Int of the same size above is written
    // out in full.
    EXPECT_EQ(Drop::BigDouble("currency", "bones", 1500).GetStringAmount(), "1.50K");
    const Drop one = Drop::Int("zombie_card", "Walker", 1);
    // The number of direct children, here three.
    EXPECT_EQ(Drop::LootBox("chest", "wood", std::vector<Drop>{one, one, one}).GetStringAmount(), "3");
}

TEST(Drop, ItemTypeComparesExactly) {
    const Drop gems = Drop::Int("hard_currency", "Gems", 1);
    EXPECT_TRUE(gems.ItemTypeIs("hard_currency"));
    // No case folding and no trimming: a different capital or a trailing space makes it another
    // type, so item types must be spelt identically in assets and handlers.
    EXPECT_FALSE(gems.ItemTypeIs("Hard_Currency"));
    EXPECT_FALSE(gems.ItemTypeIs("hard_currency "));
    EXPECT_FALSE(gems.ItemTypeIs(""));
}

TEST(Drop, CopiesShareTheChildArray) {
    const Drop chest = Drop::LootBox("chest", "wood", std::vector<Drop>{Drop::Int("zombie_card", "Walker", 2)});
    const Drop copy = chest;
    // Compares addresses: copying a loot box does not copy its children, so a copy stays cheap
    // however many it holds.
    EXPECT_EQ(copy.LootBoxDropArray().get(), chest.LootBoxDropArray().get());
    EXPECT_EQ(copy, chest);
    // The two chests differ only in the child's amount, 2 against 3, and that alone makes them
    // unequal.
    EXPECT_NE(chest, Drop::LootBox("chest", "wood", std::vector<Drop>{Drop::Int("zombie_card", "Walker", 3)}));
}

}  // namespace
}  // namespace Velloran::DropSystem
