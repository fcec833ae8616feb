/*
 * Checks that a map holding several values per key returns them in the order they were added, and
 * that its capacity survives clearing. Values are read back both by range and by the iterator pair
 * of calls, and the two must agree.
 */
#include "platform/jobs/NativeMultiHashMap.h"

#include <gtest/gtest.h>

#include <vector>

namespace hm::jobs {
namespace {

std::vector<int> ValuesOf(const NativeMultiHashMap<int>& map, int key) {
    std::vector<int> values;
    for (int v : map.GetValuesForKey(key)) values.push_back(v);
    return values;
}

TEST(NativeMultiHashMap, KeepsEachKeysValuesInAddingOrderAcrossGrowth) {
    // Even i go to keys 0 to 4 and odd i to 3600 to 3604, so i = 6 lands on key 1 and i = 11 on
    // 3601. That makes ten keys with five values each, far beyond the starting capacity of 2, so
    // growth happens while chains are partly filled.
    NativeMultiHashMap<int> map(2, Allocator::Persistent);
    EXPECT_EQ(map.Capacity(), 2);
    // Neighbouring cells and colliding keys, more values than the capacity.
    for (int i = 0; i < 50; ++i) map.Add(i % 5 + (i % 2) * 3600, i);
    EXPECT_EQ(map.Count(), 50);
    EXPECT_GE(map.Capacity(), 50);
    EXPECT_EQ(ValuesOf(map, 0), (std::vector<int>{0, 10, 20, 30, 40}));
    EXPECT_EQ(ValuesOf(map, 3601), (std::vector<int>{1, 11, 21, 31, 41}));
    EXPECT_EQ(ValuesOf(map, 1), (std::vector<int>{6, 16, 26, 36, 46}));
    EXPECT_TRUE(ValuesOf(map, 5).empty());
    EXPECT_TRUE(ValuesOf(map, -7).empty());
    EXPECT_EQ(map.CountValuesForKey(3604), 5);
    EXPECT_EQ(map.CountValuesForKey(3605), 0);

    int value = -1;
    NativeMultiHashMap<int>::Iterator it;
    ASSERT_TRUE(map.TryGetFirstValue(2, value, it));
    std::vector<int> walked{value};
    while (map.TryGetNextValue(value, it)) walked.push_back(value);
    EXPECT_EQ(walked, ValuesOf(map, 2));
    // A failed first lookup must leave the iterator with nothing more to give.
    EXPECT_FALSE(map.TryGetFirstValue(99, value, it));
    EXPECT_FALSE(map.TryGetNextValue(value, it));
}

TEST(NativeMultiHashMap, SetCapacityOnlyGrowsAndClearKeepsIt) {
    NativeMultiHashMap<int> map(512, Allocator::Persistent);
    map.SetCapacity(600);
    EXPECT_EQ(map.Capacity(), 600);
    map.SetCapacity(100);
    EXPECT_EQ(map.Capacity(), 600);
    map.Add(7, 1);
    map.Add(7, 2);
    map.Clear();
    EXPECT_EQ(map.Count(), 0);
    EXPECT_EQ(map.Capacity(), 600);
    EXPECT_TRUE(ValuesOf(map, 7).empty());
    // Key 7 held 1 and 2 before the clear; reading back only 3 shows that the old values are not
    // linked in again.
    map.Add(7, 3);
    EXPECT_EQ(ValuesOf(map, 7), std::vector<int>{3});
    JobHandle cleared = map.ScheduleClear();
    cleared.Complete();
    EXPECT_EQ(map.Count(), 0);
}

}  // namespace
}  // namespace hm::jobs
