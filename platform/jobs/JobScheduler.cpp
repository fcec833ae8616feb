#include "platform/jobs/JobScheduler.h"

#include <oneapi/tbb/info.h>
#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/partitioner.h>
#include <oneapi/tbb/task_arena.h>

#include <algorithm>
#include <cassert>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "platform/core/Exceptions.h"

namespace hm::jobs {
namespace detail {
namespace {

// States made up front. A worker gives a finished job's state back only after waking the thread
// that waits for it, so the next frame may schedule before the state is free again; with a pool
// grown only on demand, such a frame would now and then allocate. The battle keeps a handful of
// jobs in flight, far below this.
constexpr int kPreparedStates = 64;
constexpr size_t kPreparedDependents = 4;

struct Scheduler {
    std::mutex poolMutex;
    std::vector<JobState*> freeStates;
    std::vector<std::unique_ptr<JobState>> allStates;
    std::atomic<int> inFlight{0};
    int threads = 0;
    oneapi::tbb::task_arena* arena = nullptr;
    // One arena per thread count, kept for the run: ending an arena while its workers are still
    // leaving it can strand the next one's first job.
    std::map<int, std::unique_ptr<oneapi::tbb::task_arena>> arenas;

    Scheduler() {
        allStates.reserve(kPreparedStates);
        freeStates.reserve(kPreparedStates);
        for (int i = 0; i < kPreparedStates; ++i) {
            allStates.push_back(std::make_unique<JobState>());
            allStates.back()->dependents.reserve(kPreparedDependents);
            freeStates.push_back(allStates.back().get());
        }
    }

    // At exit a worker may still be between waking the waiter and its last touch of a state:
    // the states and arenas must outlive it.
    ~Scheduler() {
        while (inFlight.load() > 0) std::this_thread::yield();
    }

    oneapi::tbb::task_arena& Arena() {
        if (!arena) {
            if (threads <= 0) threads = oneapi::tbb::info::default_concurrency();
            std::unique_ptr<oneapi::tbb::task_arena>& slot = arenas[threads];
            if (!slot) {
                // The main thread only waits, so every slot goes to a worker, as far as the
                // machine's worker pool (one fewer than its hardware threads) reaches.
                const int workers = std::min(threads, std::max(1, oneapi::tbb::info::default_concurrency() - 1));
                slot = std::make_unique<oneapi::tbb::task_arena>(threads, threads - workers);
                slot->initialize();
            }
            arena = slot.get();
        }
        return *arena;
    }
};

Scheduler& TheScheduler() {
    static Scheduler scheduler;
    return scheduler;
}

void Finish(JobState* state);

void Start(JobState* state) {
    if (state->body.Empty()) {  // a combined handle: done once its dependencies are
        Finish(state);
        return;
    }
    Scheduler& scheduler = TheScheduler();
    scheduler.inFlight.fetch_add(1);
    AddRef(state);
    scheduler.Arena().enqueue([state] {
        std::exception_ptr error;
        try {
            state->body.Run();
        } catch (...) {
            error = std::current_exception();
        }
        state->body.Reset();
        if (error) {
            std::lock_guard lock(state->mutex);
            state->error = error;
        }
        Finish(state);
        Release(state);
        TheScheduler().inFlight.fetch_sub(1);
    });
}

void Finish(JobState* state) {
    std::lock_guard lock(state->mutex);
    state->done = true;
    state->finished.notify_all();
    // Dependents come after us in the graph, so taking their locks here cannot deadlock.
    for (JobState* dependent : state->dependents) {
        if (dependent->waiting.fetch_sub(1) == 1) Start(dependent);
        Release(dependent);
    }
    state->dependents.clear();
}

}  // namespace

JobState* AcquireState() {
    Scheduler& scheduler = TheScheduler();
    JobState* state;
    {
        std::lock_guard lock(scheduler.poolMutex);
        if (scheduler.freeStates.empty()) {
            scheduler.allStates.push_back(std::make_unique<JobState>());
            state = scheduler.allStates.back().get();
        } else {
            state = scheduler.freeStates.back();
            scheduler.freeStates.pop_back();
        }
    }
    state->refs.store(1);  // the caller's
    state->waiting.store(1);
    state->done = false;
    state->error = nullptr;
    return state;
}

void AddRef(JobState* state) { state->refs.fetch_add(1); }

void Release(JobState* state) {
    if (state->refs.fetch_sub(1) != 1) return;
    Scheduler& scheduler = TheScheduler();
    std::lock_guard lock(scheduler.poolMutex);
    scheduler.freeStates.push_back(state);
}

void AddDependency(JobState* state, JobState* dependency) {
    if (!dependency) return;
    std::lock_guard lock(dependency->mutex);
    if (dependency->done) return;
    state->waiting.fetch_add(1);
    AddRef(state);
    dependency->dependents.push_back(state);
}

void Launch(JobState* state) {
    if (state->waiting.fetch_sub(1) == 1) Start(state);
}

void RunBatches(int count, int batchSize, void (*call)(void*, int, int), void* context) {
    if (count <= 0) return;
    const int batches = (count + batchSize - 1) / batchSize;
    oneapi::tbb::parallel_for(
        oneapi::tbb::blocked_range<int>(0, batches, 1),
        [=](const oneapi::tbb::blocked_range<int>& range) {
            for (int batch = range.begin(); batch != range.end(); ++batch) {
                const int begin = batch * batchSize;
                call(context, begin, std::min(count, begin + batchSize));
            }
        },
        oneapi::tbb::simple_partitioner());
}

}  // namespace detail

// ---- JobHandle ----

JobHandle::JobHandle(const JobHandle& other) : state_(other.state_) {
    if (state_) detail::AddRef(state_);
}

JobHandle::~JobHandle() {
    if (state_) detail::Release(state_);
}

void JobHandle::Complete() {
    if (!state_) return;
    std::exception_ptr error;
    {
        std::unique_lock lock(state_->mutex);
        state_->finished.wait(lock, [this] { return state_->done; });
        error = std::exchange(state_->error, nullptr);
    }
    if (error) std::rethrow_exception(error);
}

bool JobHandle::IsCompleted() const {
    if (!state_) return true;
    std::lock_guard lock(state_->mutex);
    return state_->done;
}

JobHandle JobHandle::Combine(std::span<const JobHandle> handles) {
    detail::JobState* state = detail::AcquireState();
    for (const JobHandle& handle : handles) detail::AddDependency(state, handle.state_);
    JobHandle combined(state);
    detail::Launch(state);
    return combined;
}

// ---- JobScheduler ----

int JobScheduler::ThreadCount() {
    detail::Scheduler& scheduler = detail::TheScheduler();
    return scheduler.threads > 0 ? scheduler.threads : oneapi::tbb::info::default_concurrency();
}

void JobScheduler::SetThreadCount(int threads) {
    if (threads < 1) throw core::ArgumentOutOfRangeException("[Jobs] Thread count must be at least 1");
    detail::Scheduler& scheduler = detail::TheScheduler();
    // A completed job's worker may still be leaving its task; let it go before the arena does.
    while (scheduler.inFlight.load() != 0) std::this_thread::yield();
    scheduler.arena = nullptr;
    scheduler.threads = threads;
}

void JobScheduler::Reset() { SetThreadCount(oneapi::tbb::info::default_concurrency()); }

}  // namespace hm::jobs
