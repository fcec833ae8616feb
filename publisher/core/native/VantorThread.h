#pragma once
// The main thread's synchronization context, kept by two load-time hooks: `VantorThread::Capture`
// before the first scene and `VantorMainThread::_initialize` after it (which keeps the first one
// it sees). A context names the thread and where work for it is posted (the task scheduler's
// main-thread queue, drained every frame). Both run on the main thread.

#include <functional>
#include <optional>
#include <thread>

namespace hm::tasks {
class MainThreadQueue;
}

namespace Quenmark {

struct SynchronizationContext {
    std::thread::id thread;
    hm::tasks::MainThreadQueue* queue = nullptr;

    // The context of the calling thread, posting to the scheduler's main-thread queue.
    static SynchronizationContext Current();
    bool IsCurrentThread() const { return std::this_thread::get_id() == thread; }
    // Thread-safe: `action` runs on the context's thread at its next drain.
    void Post(std::function<void()> action) const;
};

class VantorThread {
public:
    static void Capture();
    static const std::optional<SynchronizationContext>& Context();
    static void ResetForTests();
};

class VantorMainThread {
public:
    static void _initialize();
    static const std::optional<SynchronizationContext>& Context();
    static void ResetForTests();
};

}  // namespace Quenmark
