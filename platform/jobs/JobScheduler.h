#pragma once
// Schedules work on the worker threads (oneTBB underneath). Jobs start as soon as their
// dependency has completed; nothing waits for a flush.
//
//   JobHandle h = Schedule([&] { BuildFlowField(); }, dependsOn);
//   JobHandle p = ScheduleParallelFor(count, 256, [rows](int i) { Step(rows[i]); }, dependsOn);
//   JobHandle b = ScheduleParallelForBatch(count, 256, [](int begin, int end) { ... });
//
// A parallel-for cuts [0, count) into consecutive batches of `batchSize` indices (the last may be
// shorter) and runs each batch on one thread; every index is visited exactly once. A job must only
// touch data no other running job writes; then its results do not depend on the thread count.
// Bodies are copied into the job; keep their captures small (pointers, spans, counts).
// Game state (entities, components) is main-thread only and must not be touched by a job.

#include <algorithm>
#include <utility>

#include "platform/jobs/JobHandle.h"

namespace hm::jobs {

inline constexpr int kDefaultBatchSize = 256;

namespace detail {
// Runs body(begin, end) for every batch, in parallel on the job threads.
void RunBatches(int count, int batchSize, void (*call)(void*, int, int), void* context);
}  // namespace detail

template <class F>
JobHandle Schedule(F&& job, const JobHandle& dependsOn = {}) {
    detail::JobState* state = detail::AcquireState();
    state->body.Emplace(std::forward<F>(job));
    detail::AddDependency(state, dependsOn.State());
    JobHandle handle(state);
    detail::Launch(state);
    return handle;
}

template <class F>
JobHandle ScheduleParallelForBatch(int count, int batchSize, F&& body, const JobHandle& dependsOn = {}) {
    using Fn = std::decay_t<F>;
    return Schedule(
        [count, batchSize = std::max(1, batchSize), fn = Fn(std::forward<F>(body))]() mutable {
            detail::RunBatches(
                count, batchSize, [](void* context, int begin, int end) { (*static_cast<Fn*>(context))(begin, end); },
                &fn);
        },
        dependsOn);
}

template <class F>
JobHandle ScheduleParallelFor(int count, int batchSize, F&& body, const JobHandle& dependsOn = {}) {
    using Fn = std::decay_t<F>;
    return ScheduleParallelForBatch(
        count, batchSize,
        [fn = Fn(std::forward<F>(body))](int begin, int end) mutable {
            for (int i = begin; i < end; ++i) fn(i);
        },
        dependsOn);
}

// Kept for call sites written against explicit flushing: jobs already run when scheduled.
inline void ScheduleBatchedJobs() {}

// How many worker threads run jobs (the machine's hardware threads by default).
class JobScheduler {
public:
    static int ThreadCount();
    // Waits for the jobs that are running to finish; call it with no job waiting on another.
    static void SetThreadCount(int threads);
    // Back to the default thread count.
    static void Reset();
};

// Sets the thread count for a scope (tests, benchmarks) and restores the previous one.
class ScopedThreadCount {
public:
    explicit ScopedThreadCount(int threads) : previous_(JobScheduler::ThreadCount()) {
        JobScheduler::SetThreadCount(threads);
    }
    ~ScopedThreadCount() { JobScheduler::SetThreadCount(previous_); }
    ScopedThreadCount(const ScopedThreadCount&) = delete;
    ScopedThreadCount& operator=(const ScopedThreadCount&) = delete;

private:
    int previous_;
};

}  // namespace hm::jobs
