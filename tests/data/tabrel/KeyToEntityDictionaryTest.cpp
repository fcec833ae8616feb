/*
 * Checks a dictionary from text keys to entities: growth, the ways to look up a key, iteration in
 * the order added, and failures. For a missing key Find returns null, TryGetValue returns false
 * and a null entity, and At throws. The index in each entity's ID tells which entry came back.
 */
#include <gtest/gtest.h>

#include "data/tabrel/KeyToEntityDictionary.h"
#include "platform/core/Exceptions.h"

namespace Skerrow {
namespace {

// The entity is built on a null pointer, so the tests read its ID and not its components.
hm::ecs::Entity E(int index) { return hm::ecs::Entity(nullptr, hm::ecs::EntityID{index, 1}); }

TEST(KeyToEntityDictionary, FindsEveryKeyAcrossGrowthAndNothingElse) {
    KeyToEntityDictionary dictionary;
    EXPECT_EQ(dictionary.Find("a"), nullptr) << "empty";
    // Many keys with shared prefixes force regrowth and long probe runs.
    constexpr int kCount = 3000;
    for (int i = 0; i < kCount; ++i) dictionary.Add("unit_" + std::to_string(i), E(i));
    // The empty text is a key like any other and brings the count to 3001.
    dictionary.Add("", E(-1));
    ASSERT_EQ(dictionary.Count(), static_cast<size_t>(kCount + 1));
    for (int i = 0; i < kCount; ++i) {
        const hm::ecs::Entity* found = dictionary.Find("unit_" + std::to_string(i));
        ASSERT_NE(found, nullptr) << i;
        EXPECT_EQ(found->ID().index, i);
    }
    EXPECT_EQ(dictionary.At("").ID().index, -1);
    EXPECT_EQ(dictionary.Find("unit_"), nullptr);
    EXPECT_EQ(dictionary.Find("unit_3000"), nullptr);
    EXPECT_FALSE(dictionary.ContainsKey("Unit_1")) << "ordinal";

    // Starts as a real entity, so the check for null below shows that a failed lookup clears it.
    hm::ecs::Entity entity = E(5);
    EXPECT_FALSE(dictionary.TryGetValue("missing", entity));
    EXPECT_TRUE(entity.IsNull());
    EXPECT_TRUE(dictionary.TryGetValue("unit_7", entity));
    EXPECT_EQ(entity.ID().index, 7);

    int expected = 0;
    for (const auto& entry : dictionary) {
        // The empty key was added last, so the loop stops after unit_2999 and before that entry.
        if (expected == kCount) break;
        EXPECT_EQ(entry.key, "unit_" + std::to_string(expected++)) << "entries in the order added";
    }
}

TEST(KeyToEntityDictionary, ADuplicateOrMissingKeyFailsByMessageAndChangesNothing) {
    KeyToEntityDictionary dictionary;
    dictionary.Reserve(2);
    dictionary.Add("a", E(1));
    try {
        dictionary.Add("a", E(2));
        ADD_FAILURE() << "no error";
    } catch (const hm::core::ArgumentException& error) {
        EXPECT_STREQ(error.what(), "An item with the same key has already been added. Key: a");
    }
    EXPECT_EQ(dictionary.Count(), 1u);
    // Still index 1, not 2: the refused Add did not replace the first entity.
    EXPECT_EQ(dictionary.At("a").ID().index, 1);
    try {
        (void)dictionary.At("b");
        ADD_FAILURE() << "no error";
    } catch (const hm::core::KeyNotFoundException& error) {
        EXPECT_STREQ(error.what(), "The given key 'b' was not present in the dictionary.");
    }
}

}  // namespace
}  // namespace Skerrow
