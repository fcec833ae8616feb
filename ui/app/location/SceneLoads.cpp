/*
 * Turns the engine's polled scene operations into tasks. Load and Unload start an operation, give
 * up the frame until it is done, then finish or throw its error. Mapped narrows a progress
 * callback to part of a range, so that several loads can report as one.
 */
#include "ui/app/location/SceneLoads.h"

#include <exception>
#include <memory>

#include "platform/core/Exceptions.h"
#include "platform/engine/Engine.h"
#include "platform/engine/scene/SceneOperation.h"
#include "platform/tasks/Scheduler.h"

namespace BWK::Hollowmere::UI::Code {
namespace {

// Prefers the exception the operation stored, so the caller can catch its original type; the text
// built from the scene name is for failures that carry none.
[[noreturn]] void Rethrow(const hm::engine::SceneOperation& operation, const std::string& what) {
    if (operation.Error()) std::rethrow_exception(operation.Error());
    throw hm::core::InvalidOperationException(what + " '" + operation.SceneName() + "' failed: " + operation.ErrorMessage());
}

}  // namespace

hm::tasks::Task<hm::engine::SceneHandle> SceneLoads::Load(std::string name, hm::engine::LoadSceneMode mode,
                                                          Progress progress) {
    const std::shared_ptr<hm::engine::SceneOperation> operation =
        hm::engine::Engine::Instance().Scenes().LoadSceneAsync(name, mode);
    // The engine advances its loads in the update phase; the report follows once per frame.
    while (!operation->IsDone()) {
        if (progress) progress(operation->Progress());
        co_await hm::tasks::Yield();
    }
    if (operation->Failed()) Rethrow(*operation, "Loading scene");
    if (progress) progress(operation->Progress());
    co_return operation->Scene();
}

hm::tasks::Task<> SceneLoads::Unload(hm::engine::SceneHandle scene) {
    const std::shared_ptr<hm::engine::SceneOperation> operation =
        hm::engine::Engine::Instance().Scenes().UnloadSceneAsync(scene);
    while (!operation->IsDone()) co_await hm::tasks::Yield();
    if (operation->Failed()) Rethrow(*operation, "Unloading scene");
}

SceneLoads::Progress SceneLoads::Mapped(Progress progress, float offset, float scale) {
    // An empty callback must stay empty: wrapped, it would pass Load's test and throw
    // std::bad_function_call when called.
    if (!progress) return {};
    return [progress = std::move(progress), offset, scale](float p) { progress(offset + scale * p); };
}

}  // namespace BWK::Hollowmere::UI::Code
