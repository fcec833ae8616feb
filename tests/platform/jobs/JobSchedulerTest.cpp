/*
 * Checks how scheduled jobs are ordered, split into batches, joined and made to report errors.
 * Work is chained by passing one job's handle as the dependency of the next, and the tests read
 * shared locals only after Complete() has returned on the last handle. The jobs capture those
 * locals by reference, so completing before the scope ends also keeps the captures valid. A larger
 * run fills a list and a multi-hash map, processes them in parallel and compares the results for
 * two thread counts.
 */
#include "platform/jobs/JobScheduler.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "platform/jobs/NativeList.h"
#include "platform/jobs/NativeMultiHashMap.h"

namespace hm::jobs {
namespace {

TEST(JobScheduler, AJobRunsAfterTheJobItDependsOn) {
    std::vector<int> data(1000, 1);
    JobHandle doubled = ScheduleParallelFor(1000, 64, [&data](int i) { data[static_cast<size_t>(i)] *= 2; });
    int64_t sum = 0;
    // The sum is a plain integer read from plain ints, so it is right only if every doubling has
    // finished and no increment has begun: 1000 entries of 2 give 2000, while an early increment
    // would push it higher.
    JobHandle summed = Schedule([&] {
        for (int v : data) sum += v;
    }, doubled);
    JobHandle incremented = ScheduleParallelFor(1000, kDefaultBatchSize, [&data](int i) { data[static_cast<size_t>(i)] += 1; }, summed);
    incremented.Complete();
    EXPECT_EQ(sum, 2000);
    EXPECT_TRUE(doubled.IsCompleted());
    EXPECT_TRUE(summed.IsCompleted());
    for (int v : data) ASSERT_EQ(v, 3);
}

TEST(JobScheduler, CombinedHandlesCompleteWhenAllHave) {
    std::atomic<int> done{0};
    std::vector<JobHandle> handles;
    for (int i = 0; i < 8; ++i) handles.push_back(Schedule([&done] { done.fetch_add(1); }));
    JobHandle all = JobHandle::Combine(handles);
    int seen = -1;
    // Combining with a default handle must add no wait of its own. The job then sees 8 only if the
    // combined handle held it back until all eight increments were done.
    JobHandle after = Schedule([&] { seen = done.load(); }, JobHandle::Combine(all, JobHandle()));
    after.Complete();
    EXPECT_EQ(seen, 8);
    EXPECT_TRUE(all.IsCompleted());
    JobHandle().Complete();  // a default handle stands for finished work
    EXPECT_TRUE(JobHandle().IsCompleted());
}

TEST(JobScheduler, ParallelForVisitsEveryIndexOnceInBatchesOfTheGivenSize) {
    std::vector<int> visits(1000, 0);
    std::vector<std::pair<int, int>> batches(8);
    std::atomic<int> batchCount{0};
    ScheduleParallelForBatch(1000, 128, [&](int begin, int end) {
        // Batches may start in any order on different threads, so fetch_add hands each one its own
        // slot. The visit counters need no atomics because the ranges must not overlap. 1000
        // indices in steps of 128 give 7 full batches and a last one of [896, 1000).
        batches[static_cast<size_t>(batchCount.fetch_add(1))] = {begin, end};
        for (int i = begin; i < end; ++i) ++visits[static_cast<size_t>(i)];
    }).Complete();
    EXPECT_EQ(batchCount.load(), 8);
    for (int v : visits) ASSERT_EQ(v, 1);
    for (auto [begin, end] : batches) {
        EXPECT_EQ(begin % 128, 0);
        EXPECT_EQ(end, std::min(begin + 128, 1000));
    }
    ScheduleParallelFor(0, 256, [](int) { FAIL() << "no index to visit"; }).Complete();
}

TEST(JobScheduler, ExceptionsReachComplete) {
    JobHandle failing = Schedule([] { throw std::runtime_error("job failed"); });
    // The exception thrown inside the job surfaces on the thread that calls Complete(), and that
    // call uses it up, so the second call returns normally.
    EXPECT_THROW(failing.Complete(), std::runtime_error);
    failing.Complete();  // reported once
}

// The grid's pattern: pack rows into a multi-hash map by cell, then a parallel job per row reads
// its neighbourhood. The results must be bit-identical on 1 and 8 threads.
std::vector<float> RunGridFrame(int threads) {
    ScopedThreadCount scope(threads);
    constexpr int kRows = 20000;
    struct Row {
        float x, z;
        int cell;
        float push;
    };
    NativeList<Row> rows(512, Allocator::Persistent);
    rows.ResizeUninitialized(kRows);
    NativeMultiHashMap<Row> cells(512, Allocator::Persistent);
    cells.SetCapacity(kRows);
    // A fixed seed gives both runs the same rows. The unsigned multiplication wraps modulo 2^32,
    // which is well defined.
    uint32_t seed = 7;
    for (int i = 0; i < kRows; ++i) {
        seed = seed * 1664525u + 1013904223u;
        float x = static_cast<float>(seed % 1000) * 0.1f;
        seed = seed * 1664525u + 1013904223u;
        float z = static_cast<float>(seed % 1000) * 0.1f;
        // Coordinates run from 0 to 99.9, so columns and rows are 0 to 39. With x = 7.6 and z =
        // 5.0 the cell is 3 + 60 * 2 = 123. The stride of 60 leaves columns 40 to 59 empty, so a
        // step of one past either edge finds no entries instead of wrapping into the neighbouring
        // row.
        int cell = static_cast<int>(x / 2.5f) + 60 * static_cast<int>(z / 2.5f);
        rows[i] = Row{x, z, cell, 0};
        cells.Add(cell, rows[i]);
    }
    // The raw pointer is taken after the list has its final size, and the list isn't resized while
    // the job uses it. Each index writes only its own row's push and the map is only read, so no
    // locking is needed.
    Row* data = rows.Data();
    const NativeMultiHashMap<Row>* map = &cells;
    JobHandle step = ScheduleParallelFor(kRows, kDefaultBatchSize, [data, map](int i) {
        Row& row = data[i];
        float push = 0;
        for (int offset : {0, -1, 1, -60, 60}) {
            for (const Row& other : map->GetValuesForKey(row.cell + offset)) {
                float dx = other.x - row.x, dz = other.z - row.z;
                // Starting from 0, distances 2 then 4 give 1 and then 2.99, while 4 then 2 give 2
                // and then 2.98. A changed order of values within a key would therefore show up in
                // the result.
                push += std::sqrt(dx * dx + dz * dz) * 0.5f - push * 0.01f;  // order-sensitive on purpose
            }
        }
        row.push = push;
    });
    // The clear depends on the step, so it can't empty the map under running readers, and
    // completing it also waits for the rows to be written.
    JobHandle cleared = cells.ScheduleClear(step);
    cleared.Complete();
    EXPECT_EQ(cells.Count(), 0);
    std::vector<float> result;
    for (const Row& row : rows) result.push_back(row.push);
    return result;
}

TEST(JobScheduler, ResultsDoNotDependOnTheThreadCount) {
    std::vector<float> one = RunGridFrame(1);
    std::vector<float> eight = RunGridFrame(8);
    ASSERT_EQ(one.size(), eight.size());
    // Exact equality is intended here; a tolerance would hide a dependence on scheduling.
    for (size_t i = 0; i < one.size(); ++i) ASSERT_EQ(one[i], eight[i]) << "row " << i;
    const int before = JobScheduler::ThreadCount();
    {
        ScopedThreadCount three(3);
        EXPECT_EQ(JobScheduler::ThreadCount(), 3);
    }
    EXPECT_EQ(JobScheduler::ThreadCount(), before);
}

}  // namespace
}  // namespace hm::jobs
