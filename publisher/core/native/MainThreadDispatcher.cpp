/*
 * Hands work from other threads to the main thread through one static queue, which Update drains.
 * The queue does not depend on the component, so work may be enqueued before Setup has made the
 * dispatcher.
 */
#include "publisher/core/native/MainThreadDispatcher.h"

#include <exception>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/scene/Ref.h"

namespace Quenmark {
namespace {

constexpr const char* kTag = "MainThreadDispatcher";

hm::engine::Ref<MainThreadDispatcher>& TheInstance() {
    static hm::engine::Ref<MainThreadDispatcher> instance;
    return instance;
}

}  // namespace

SafeConcurrentQueue<std::function<void()>>& MainThreadDispatcher::ExecutionQueue() {
    static SafeConcurrentQueue<std::function<void()>> queue;
    return queue;
}

void MainThreadDispatcher::Enqueue(std::function<void()> action) {
    if (action) ExecutionQueue().Enqueue(std::move(action));
}

void MainThreadDispatcher::Enqueue(Routine routine) {
    if (!routine.start) return;
    // Only the lambda is queued, so `start` itself is first called during the drain, on the main
    // thread; Forget lets the task go on with nobody awaiting it.
    ExecutionQueue().Enqueue([start = std::move(routine.start)] { start().Forget(); });
}

void MainThreadDispatcher::Setup() {
    if (TheInstance()) return;
    hm::engine::SceneManager& scenes = hm::engine::Engine::Instance().Scenes();
    hm::engine::SceneObject& object = scenes.CreateObject(kSceneObjectName);
    TheInstance() = &object.AddComponent<MainThreadDispatcher>();
    scenes.DontDestroyOnLoad(object);
}

MainThreadDispatcher* MainThreadDispatcher::Instance() { return TheInstance().Get(); }

void MainThreadDispatcher::ResetForTests() {
    TheInstance().Reset();
    ExecutionQueue().Clear();
}

void MainThreadDispatcher::Update() {
    // Only what was there when the drain began: work enqueued by the work waits a frame.
    for (size_t due = ExecutionQueue().Count(); due > 0; --due) {
        // The action leaves the queue, and its lock, before it runs, so it may enqueue more. With
        // A and B queued and A adding C, `due` is 2: A and B run, C stays.
        std::optional<std::function<void()>> action = ExecutionQueue().TryDequeue();
        // The queue can be shorter than counted, for example when an action clears it.
        if (!action) break;
        try {
            (*action)();
        } catch (const std::exception& error) {
            hm::core::Log::Error(kTag, error.what());
        }
    }
}

}  // namespace Quenmark
