/*
 * Pins down identity by name: separately built IDs are equal, and hash alike, when their names
 * match exactly, and the pointer forms count null as equal to null alone.
 */
#include "foundation/runtime/ScriptableID.h"

#include <gtest/gtest.h>

namespace Velloran {
namespace {

TEST(ScriptableIDs, AreEqualByNameWhereverTheyCameFrom) {
    ScriptableID bones("bones"), alsoBones("bones"), blood("blood");
    EXPECT_TRUE(bones == alsoBones);
    EXPECT_FALSE(bones == blood);
    EXPECT_TRUE(bones.Equals(&bones));
    EXPECT_FALSE(bones.Equals(nullptr));
    EXPECT_TRUE(ScriptableID::AreEqual(nullptr, nullptr));
    EXPECT_FALSE(ScriptableID::AreEqual(nullptr, &bones));
    EXPECT_FALSE(ScriptableID::AreEqual(&bones, nullptr));
    EXPECT_EQ(bones.GetHashCode(), alsoBones.GetHashCode());
    EXPECT_EQ(bones.ToString(), "bones");
    EXPECT_FALSE(ScriptableID("Bones") == bones) << "ordinal: case counts";
}

}  // namespace
}  // namespace Velloran
