/*
 * Checks how a drop tree is flattened into its leaves and how several drops are joined into one.
 * The cases build small trees from three shared leaf drops and compare results by value, with one
 * pointer comparison where sharing an array matters.
 */
#include <gtest/gtest.h>

#include "tests/foundation/drops/DropTestKit.h"

#include "foundation/drops/DropUtils.h"

namespace Velloran::DropSystem {
namespace {

const Drop kGems = Drop::Int("hard_currency", "Gems", 5);
const Drop kBones = Drop::BigDouble("currency", "bones", 100);
const Drop kCard = Drop::Int("zombie_card", "Walker", 2);

TEST(DropUtils, LeavesComeDepthFirstInArrayOrderWithoutLootBoxes) {
    const Drop inner = Drop::LootBox("chest", "inner", std::vector<Drop>{kBones, kCard});
    const Drop empty = Drop::LootBox("list", "list", std::vector<Drop>{});
    const Drop outer = Drop::LootBox("chest", "outer", std::vector<Drop>{inner, empty, kGems});
    // The nested chest is walked before its later siblings, so bones and Walker precede Gems, and
    // the empty list adds nothing.
    EXPECT_EQ(DropUtils::GetAllDrops(outer), (std::vector<Drop>{kBones, kCard, kGems}));
    EXPECT_EQ(DropUtils::GetAllDrops(kGems), (std::vector<Drop>{kGems}));
    EXPECT_TRUE(DropUtils::GetAllDrops(empty).empty());
}

TEST(DropUtils, CombineKeepsASingleDropAndListsAnyOtherCount) {
    EXPECT_EQ(DropUtils::Combine(std::vector<Drop>{kGems}), kGems);

    const Drop none = DropUtils::Combine(std::vector<Drop>{});
    EXPECT_TRUE(none.ItemTypeIs("list"));
    EXPECT_EQ(none.ItemKey(), "list");
    EXPECT_TRUE(none.LootBoxDrops().empty());

    const Drop two = DropUtils::Combine(std::vector<Drop>{kGems, kBones});
    EXPECT_TRUE(two.ItemTypeIs("list"));
    EXPECT_EQ(two.LootBoxDrops(), (std::vector<Drop>{kGems, kBones}));

    const DropArray array = std::make_shared<const std::vector<Drop>>(std::vector<Drop>{kGems, kCard});
    // Comparing addresses is deliberate: a copied array would be equal by value and hide the lost
    // sharing.
    EXPECT_EQ(DropUtils::Combine(array).LootBoxDropArray().get(), array.get()) << "the array form keeps the array";
    EXPECT_TRUE(DropUtils::Combine(DropArray{}).LootBoxDrops().empty());
}

}  // namespace
}  // namespace Velloran::DropSystem
