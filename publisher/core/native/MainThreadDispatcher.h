#pragma once
// Runs work from any thread on the main thread: a scene component on the persistent scene object
// "MainThreadDispatcher" that, every frame, runs what was enqueued before that frame's drain.
//
//   MainThreadDispatcher::Enqueue([result] { promise->CompleteTrue(result); });   // any thread
//   MainThreadDispatcher::Enqueue(MainThreadDispatcher::Routine{[]() -> hm::tasks::Task<> { co_await ...; }});
//
// Actions run in the order they were enqueued, in the dispatcher's Update; an action enqueued
// while the queue drains runs in the next frame, so an action that enqueues itself cannot hold a
// frame up. An action that throws is logged ("[MainThreadDispatcher] ...") and the rest still run.
// Until the dispatcher exists (its set-up is a load-time hook after the first scene) actions wait.

#include <functional>

#include "platform/engine/scene/Component.h"
#include "platform/tasks/Task.h"
#include "publisher/core/native/SafeConcurrentQueue.h"

namespace Quenmark {

class MainThreadDispatcher final : public hm::engine::Component {
public:
    static constexpr const char* kSceneObjectName = "MainThreadDispatcher";

    // Work that starts a main-thread task.
    struct Routine {
        std::function<hm::tasks::Task<>()> start;
    };

    // Thread-safe.
    static SafeConcurrentQueue<std::function<void()>>& ExecutionQueue();
    static void Enqueue(std::function<void()> action);
    static void Enqueue(Routine routine);

    // The load-time hook: makes the scene object and its dispatcher once, kept across scene loads.
    static void Setup();
    // The dispatcher; null before `Setup` and once its object is gone.
    static MainThreadDispatcher* Instance();
    // Forgets the dispatcher and drops queued work.
    static void ResetForTests();

protected:
    void Update() override;
};

}  // namespace Quenmark
