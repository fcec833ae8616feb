/*
 * Passes the engine's pause and quit signals on to two replaceable callbacks, from a component
 * whose object is kept across scene loads. The callbacks are looked up at each signal, so they can
 * be set after `Awake` has connected and cleared again later.
 */
#include "foundation/install/MainInstallerEvents.h"

#include "platform/engine/Engine.h"

namespace Velloran::Install {

MainInstallerEvents& MainInstallerEvents::Create() {
    hm::engine::SceneManager& scenes = hm::engine::Engine::Instance().Scenes();
    hm::engine::SceneObject& object = scenes.CreateObject(kObjectName);
    MainInstallerEvents& events = object.AddComponent<MainInstallerEvents>();
    scenes.DontDestroyOnLoad(object);
    return events;
}

void MainInstallerEvents::Awake() {
    hm::engine::Application& application = hm::engine::Engine::Instance().GetApplication();
    paused_ = application.Paused.Connect([this](bool paused) {
        if (OnPaused) OnPaused(paused);
    });
    quitting_ = application.Quitting.Connect([this] {
        if (OnQuit) OnQuit();
    });
}

void MainInstallerEvents::OnDestroy() {
    // The connected handlers capture this component, so they must be gone before it is.
    paused_.Reset();
    quitting_.Reset();
}

}  // namespace Velloran::Install
