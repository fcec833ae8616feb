/*
 * Checks a dictionary that is stored as two parallel lists: the lists are filled from the entries
 * before writing, and the entries rebuilt from the lists after reading.
 */
#include "meta/models/VantorSerializedDictionary.h"

#include <gtest/gtest.h>

#include <string>

namespace BWK::Hollowmere::ECS::Code::Models {
namespace {

using Dictionary = VantorSerializedDictionary<std::string, int>;

TEST(VantorSerializedDictionary, ReadPairsTheListsWhileBothHaveElementsAndTheLaterKeyWins) {
    Dictionary read;
    // Four keys meet three values, so "Brains" is dropped, and the second "Blood" overwrites 1
    // with 3.
    read.keyData = {"Blood", "Bones", "Blood", "Brains"};
    read.valueData = {1, 2, 3};
    read["Energy"] = 9;  // replaced by what the lists hold
    read.OnAfterDeserialize();
    EXPECT_EQ(read.size(), 2u);
    EXPECT_EQ(read.at("Blood"), 3);
    EXPECT_EQ(read.at("Bones"), 2);
    EXPECT_FALSE(read.contains("Brains"));
}

TEST(VantorSerializedDictionary, WriteThenReadKeepsEveryEntry) {
    Dictionary written;
    written["Blood"] = 1;
    written["Bones"] = 2;
    // Must not survive: writing replaces old list contents.
    written.keyData = {"stale"};
    written.OnBeforeSerialize();
    ASSERT_EQ(written.keyData.size(), 2u);
    Dictionary copy;
    copy.keyData = written.keyData;
    copy.valueData = written.valueData;
    copy.OnAfterDeserialize();
    using Entries = std::unordered_map<std::string, int>;
    // Compares the entries alone, whatever their order.
    EXPECT_EQ(static_cast<const Entries&>(copy), static_cast<const Entries&>(written));
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::Models
