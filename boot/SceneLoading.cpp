/*
 * Turns the engine's callback-style scene load into a task that a coroutine can await. Both public
 * functions pass their mode to one helper, which waits for the operation to complete and then
 * rethrows its failure.
 */
#include "boot/SceneLoading.h"

#include <exception>
#include <memory>

#include "platform/core/Exceptions.h"
#include "platform/engine/Engine.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/engine/scene/SceneOperation.h"
#include "platform/tasks/CompletionSource.h"

namespace BWK::Hollowmere::Scripts::Legacy {
namespace {

// The name is taken by value because the coroutine frame must own it across the wait.
hm::tasks::Task<> LoadScene(std::string name, hm::engine::LoadSceneMode mode) {
    std::shared_ptr<hm::engine::SceneOperation> operation = hm::engine::Engine::Instance().Scenes().LoadSceneAsync(name, mode);
    hm::tasks::CompletionSource<> done;
    hm::core::Connection connection = operation->OnCompleted([done](hm::engine::SceneOperation&) { done.TrySetResult(); });
    co_await done.Task();
    // Completion covers failed loads too. A stored exception is rethrown with its own type;
    // otherwise the message is wrapped.
    if (operation->Failed()) {
        if (operation->Error()) std::rethrow_exception(operation->Error());
        throw hm::core::InvalidOperationException("Scene '" + name + "' failed to load: " + operation->ErrorMessage());
    }
}

}  // namespace

hm::tasks::Task<> LoadSceneSingle(std::string name) { co_await LoadScene(std::move(name), hm::engine::LoadSceneMode::Single); }

hm::tasks::Task<> LoadSceneAdditive(std::string name) { co_await LoadScene(std::move(name), hm::engine::LoadSceneMode::Additive); }

}  // namespace BWK::Hollowmere::Scripts::Legacy
