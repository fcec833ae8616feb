#pragma once
// The engine: owns every engine service and runs the frame loop over a backend.
//
//   Engine engine(EngineOptions{.assetsDir = ..., .application = {.persistentDataPath = ...}},
//                 std::make_unique<HeadlessBackend>());
//   engine.Scenes().LoadSceneAsync("Logic");
//   while (!engine.GetApplication().QuitRequested()) engine.RunFrame();
//
// One engine exists at a time; while it lives it is `Engine::Instance()` and its scaled game time
// is `core::Clocks::Game()`. A frame runs the phases of FrameLoop.h; other layers add their work
// with `Loop().AddHook(phase, order, name, fn)`, and their start-up work with
// `StartUpHooks().Add(...)` (LoadHooks.h: before and after the first scene). Destroying the engine
// shuts it down: `Quitting` is raised, preferences are saved and every scene is unloaded
// (OnDisable / OnDestroy run).

#include <filesystem>
#include <memory>
#include <optional>

#include "platform/engine/Backend.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Time.h"
#include "platform/engine/app/Application.h"
#include "platform/engine/app/LoadHooks.h"
#include "platform/engine/assets/Assets.h"
#include "platform/engine/audio/AudioDevice.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/input/Screen.h"
#include "platform/engine/physics/ColliderPointer.h"
#include "platform/engine/render/Drawable.h"
#include "platform/engine/render/RenderSettings.h"
#include "platform/engine/scene/ComponentRegistry.h"
#include "platform/engine/scene/Layers.h"
#include "platform/engine/scene/Lifecycle.h"
#include "platform/engine/scene/SceneManager.h"

namespace hm::engine {

class Physics;
class Preferences;

struct EngineOptions {
    std::filesystem::path assetsDir{};
    ApplicationFacts application{};  // persistentDataPath: where prefs.sqlite lives
};

class Engine {
public:
    static constexpr const char* kPreferencesFile = "prefs.sqlite";

    // Throws core::InvalidOperationException while another engine exists.
    Engine(EngineOptions options, std::unique_ptr<IBackend> backend);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The living engine; throws core::InvalidOperationException when there is none.
    static Engine& Instance();
    static Engine* Current();

    Time& GetTime() { return time_; }
    FrameLoop& Loop() { return loop_; }
    Assets& GetAssets() { return assets_; }
    ComponentRegistry& Components() { return components_; }
    Layers& GetLayers() { return layers_; }
    SceneManager& Scenes() { return *scenes_; }
    // The component callbacks' runner (for engine parts that send callbacks).
    Lifecycle& Objects() { return lifecycle_; }
    Input& GetInput() { return input_; }
    Screen& GetScreen() { return screen_; }
    Application& GetApplication() { return application_; }
    // Start-up work before and after the first scene loads.
    LoadHooks& StartUpHooks() { return startUpHooks_; }
    IBackend& Backend() { return *backend_; }
    IAudioDevice& AudioDevice() { return *audio_; }
    Physics& GetPhysics() { return *physics_; }
    // The scene's ambient light settings (written by scene components; the world drawing lights
    // its shapes with them).
    RenderSettings& GetRenderSettings() { return renderSettings_; }
    // What the world drawing shows: every live renderer, line, particle system, bar and text.
    DrawRegistry& Drawables() { return drawables_; }
    // Opened at first use from the persistent data folder (in memory when there is none); a
    // damaged database there is moved aside and a fresh one used (Preferences::OpenOrRecover).
    Preferences& Prefs();

    // One frame through every phase.
    void RunFrame();
    // Frames until a quit is requested or the window closes, at most `maxFrames`; returns how many ran.
    long long Run(std::optional<long long> maxFrames = std::nullopt);
    // Raises Quitting, saves preferences, unloads every scene; later calls do nothing.
    void Shutdown();

private:
    void AddEngineHooks();
    void RegisterEngineComponents();

    Time time_;
    FrameLoop loop_;
    Assets assets_;
    ComponentRegistry components_;
    Layers layers_;
    DrawRegistry drawables_;  // before the scenes, whose components leave it when they go
    Lifecycle lifecycle_;
    Input input_;
    Screen screen_;
    Application application_;
    LoadHooks startUpHooks_;
    std::unique_ptr<IBackend> backend_;
    std::unique_ptr<IAudioDevice> audio_;
    std::unique_ptr<Physics> physics_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<Preferences> prefs_;
    RenderSettings renderSettings_;
    ColliderPointer colliderPointer_;
    std::vector<core::Connection> hooks_;
    const core::ITimeSource* previousGameClock_ = nullptr;
    bool shutDown_ = false;
};

}  // namespace hm::engine
