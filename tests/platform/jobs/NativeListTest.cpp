/*
 * Checks how the native containers handle length, capacity and ownership of their storage. The
 * list test follows one list through filling, shrinking, growing, clearing and disposal, each step
 * relying on the state left by the one before. The array test covers zeroed contents, the
 * allocator reported and moving.
 */
#include "platform/jobs/NativeList.h"

#include <gtest/gtest.h>

#include "platform/jobs/NativeArray.h"

namespace hm::jobs {
namespace {

TEST(NativeList, ResizingKeepsEntriesAndGrowsCapacityOnlyWhenNeeded) {
    NativeList<int> list(4, Allocator::Persistent);
    EXPECT_EQ(list.Capacity(), 4);
    EXPECT_EQ(list.Length(), 0);
    for (int i = 0; i < 4; ++i) list.Add(i * 10);
    // Comparing this pointer later shows that resizing within the capacity of 4 did not move the
    // storage.
    const int* before = list.Data();
    list.ResizeUninitialized(2);
    list.ResizeUninitialized(4);  // shrinking and growing within capacity keeps the old entries
    EXPECT_EQ(list.Data(), before);
    EXPECT_EQ(list[3], 30);
    // Nine entries don't fit into four, so this must grow and carry the old entries over. Entries
    // 4 to 8 are left unset and are not read.
    list.ResizeUninitialized(9);
    EXPECT_GE(list.Capacity(), 9);
    EXPECT_EQ(list[2], 20);
    list.Resize(12, NativeArrayOptions::ClearMemory);
    EXPECT_EQ(list[11], 0);
    list.Clear();
    EXPECT_EQ(list.Length(), 0);
    EXPECT_GE(list.Capacity(), 12);
    list.Dispose();
    EXPECT_FALSE(list.IsCreated());
}

TEST(NativeArray, StartsClearedUnlessAskedNotTo) {
    NativeArray<int> cleared(3600, Allocator::Persistent);
    for (int v : cleared) ASSERT_EQ(v, 0);
    EXPECT_EQ(cleared.Length(), 3600);
    EXPECT_EQ(cleared.GetAllocator(), Allocator::Persistent);
    // A move hands the storage over and leaves the source reporting that it isn't created.
    NativeArray<int> moved = std::move(cleared);
    EXPECT_FALSE(cleared.IsCreated());
    EXPECT_EQ(moved.Length(), 3600);
    NativeArray<float> temp(4, Allocator::Temp, NativeArrayOptions::UninitializedMemory);
    EXPECT_EQ(temp.GetAllocator(), Allocator::Temp);
}

}  // namespace
}  // namespace hm::jobs
