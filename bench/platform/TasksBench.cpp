// Scheduler cost of many suspended tasks resuming in one frame.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/Bench.h"
#include "platform/tasks/Scheduler.h"
#include "platform/tasks/Task.h"

namespace {

using namespace hm::tasks;

// The counter is held by reference across the suspension, so it has to outlive the task. It is
// bumped only after the wait, which lets the caller count resumptions.
Task<> WaitOneFrame(int& resumed) {
    co_await Yield();
    ++resumed;
}

// Target: 10,000 pending tasks resumed in one frame in at most 2 ms.
void BM_ResumeTenThousandTasksInOneFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    FrameTime frame;
    std::vector<Task<>> tasks;
    tasks.reserve(static_cast<size_t>(count));
    int resumed = 0;
    long long allResumed = 0;
    for (auto _ : state) {
        // Building the coroutines and dropping those of the last pass has a cost of its own;
        // pausing here leaves the scheduler's update and a small tally in the timing.
        state.PauseTiming();
        tasks.clear();
        resumed = 0;
        for (int i = 0; i < count; ++i) tasks.push_back(WaitOneFrame(resumed));
        frame.frameCount += 1;
        state.ResumeTiming();
        Scheduler::Update(frame);
        hm::bench::Keep(resumed);
        allResumed += resumed;
    }
    state.SetItemsProcessed(allResumed);
    // `count` is an int, so the iterations are widened to keep the product in 64 bits: with 10,000
    // tasks it would leave the int range after 214,748 iterations.
    hm::bench::Require(state, allResumed == count * static_cast<long long>(state.iterations()),
                       "not every task resumed");
}
BENCHMARK(BM_ResumeTenThousandTasksInOneFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

Task<> WaitFrames(int frames) { co_await DelayFrames(frames); }

// A frame in which 10,000 tasks wait and none is due: the scheduler's idle cost.
void BM_FrameWithTenThousandWaiting(benchmark::State& state) {
    FrameTime frame;
    std::vector<Task<>> tasks;
    // 1 << 30 is 1,073,741,824 frames, so no wait falls due while the loop advances the count by
    // one a pass.
    for (int i = 0; i < 10000; ++i) tasks.push_back(WaitFrames(1 << 30));
    for (auto _ : state) {
        frame.frameCount += 1;
        Scheduler::Update(frame);
    }
    long long waiting = 0;
    for (const auto& task : tasks) waiting += !task.IsCompleted();
    hm::bench::Report(state, "waiting", static_cast<double>(waiting));
    hm::bench::Require(state, waiting == 10000, "a waiting task ended early");
    Scheduler::ResetForTests();
}
BENCHMARK(BM_FrameWithTenThousandWaiting)->Unit(benchmark::kMicrosecond);

}  // namespace
