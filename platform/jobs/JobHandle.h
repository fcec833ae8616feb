#pragma once
// A handle to scheduled work: wait for it with Complete, chain later work after it by passing it
// as a dependency, and join several with Combine. A default handle stands for finished work.
//
//   JobHandle grid = ScheduleParallelFor(rows, 256, ProcessRow);       // JobScheduler.h
//   JobHandle both = JobHandle::Combine(grid, flowField);
//   JobHandle clear = map.ScheduleClear(both);
//   ...next frame...
//   clear.Complete();
//
// Complete blocks the calling thread until the work and everything it depends on have finished,
// then rethrows (once) an exception the job's body threw. Call it from the main thread: a job
// that needs another job's results takes that job's handle as its dependency instead of waiting.
// Handles are cheap to copy.

#include <initializer_list>
#include <span>
#include <utility>

#include "platform/jobs/JobState.h"

namespace hm::jobs {

class JobHandle {
public:
    JobHandle() = default;
    JobHandle(const JobHandle& other);
    JobHandle(JobHandle&& other) noexcept : state_(std::exchange(other.state_, nullptr)) {}
    JobHandle& operator=(JobHandle other) noexcept {
        std::swap(state_, other.state_);
        return *this;
    }
    ~JobHandle();

    void Complete();
    bool IsCompleted() const;

    // A handle that completes when all of the given ones have.
    static JobHandle Combine(std::span<const JobHandle> handles);
    static JobHandle Combine(std::initializer_list<JobHandle> handles) {
        return Combine(std::span<const JobHandle>(handles.begin(), handles.size()));
    }
    template <class... Handles>
    static JobHandle Combine(const JobHandle& first, const Handles&... rest) {
        return Combine({first, rest...});
    }

    // Internal: adopts the one reference a freshly acquired state holds.
    explicit JobHandle(detail::JobState* adopted) : state_(adopted) {}
    detail::JobState* State() const { return state_; }

private:
    detail::JobState* state_ = nullptr;
};

}  // namespace hm::jobs
