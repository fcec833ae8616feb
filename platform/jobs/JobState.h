#pragma once
// Internal to the job system: the shared state behind job handles. States are pooled and reused,
// and a job's body is stored inline, so scheduling in a steady frame allocates nothing.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace hm::jobs::detail {

// A type-erased, move-only callable of no arguments, kept inline when small enough.
class JobBody {
public:
    static constexpr size_t kInlineSize = 192;

    JobBody() = default;
    JobBody(const JobBody&) = delete;
    JobBody& operator=(const JobBody&) = delete;
    ~JobBody() { Reset(); }

    template <class F>
    void Emplace(F&& fn) {
        using Fn = std::decay_t<F>;
        Reset();
        if constexpr (sizeof(Fn) <= kInlineSize && alignof(Fn) <= alignof(std::max_align_t)) {
            ::new (static_cast<void*>(storage_)) Fn(std::forward<F>(fn));
            run_ = [](void* p) { (*static_cast<Fn*>(p))(); };
            destroy_ = [](void* p) { static_cast<Fn*>(p)->~Fn(); };
        } else {
            // Too big to keep inline: one allocation per schedule.
            *reinterpret_cast<Fn**>(storage_) = new Fn(std::forward<F>(fn));
            run_ = [](void* p) { (**static_cast<Fn**>(p))(); };
            destroy_ = [](void* p) { delete *static_cast<Fn**>(p); };
        }
    }
    bool Empty() const { return run_ == nullptr; }
    void Run() { run_(storage_); }
    void Reset() {
        if (destroy_) destroy_(storage_);
        run_ = nullptr;
        destroy_ = nullptr;
    }

private:
    alignas(std::max_align_t) unsigned char storage_[kInlineSize];
    void (*run_)(void*) = nullptr;
    void (*destroy_)(void*) = nullptr;
};

struct JobState {
    std::atomic<int> refs{0};
    std::atomic<int> waiting{0};  // unfinished dependencies, plus one while being scheduled
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;                   // guarded by mutex
    std::vector<JobState*> dependents;   // guarded by mutex; capacity kept across reuse
    std::exception_ptr error;            // guarded by mutex
    JobBody body;                        // empty for a combined handle
};

JobState* AcquireState();
void AddRef(JobState* state);
void Release(JobState* state);
// Makes `state` wait for `dependency` (which may be null or finished already).
void AddDependency(JobState* state, JobState* dependency);
// Drops the scheduling hold; the job starts once its dependencies have finished.
void Launch(JobState* state);

}  // namespace hm::jobs::detail
