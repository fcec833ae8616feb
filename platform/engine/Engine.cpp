/*
 * Builds the engine's services around a backend, wires them into the frame loop as hooks, and
 * drives that loop. The constructor publishes the engine through `g_current` and swaps the game
 * clock; the destructor undoes both. `RunFrame` takes time and events from the backend, runs the
 * phases, where the hooks from `AddEngineHooks` step scenes, callbacks and physics, and lets the
 * backend present the result. After `Shutdown` no further frame is accepted.
 */
#include "platform/engine/Engine.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/debug/DebugOverlays.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/prefs/Preferences.h"
#include "platform/engine/render/LineRenderer.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/ParticleSystem.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/render/WorldBar.h"
#include "platform/engine/render/WorldText.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "platform/engine/ui/RectTransform.h"

namespace hm::engine {
namespace {

Engine* g_current = nullptr;

}  // namespace

Engine::Engine(EngineOptions options, std::unique_ptr<IBackend> backend)
    : assets_(std::move(options.assetsDir)), application_(std::move(options.application)), backend_(std::move(backend)) {
    // Both checks throw before `g_current` is written. A constructor that throws gets no
    // destructor call, so a refused second engine leaves the first one's registration and game
    // clock untouched.
    if (g_current) throw core::InvalidOperationException("Only one engine may run at a time");
    if (!backend_) throw core::ArgumentNullException("backend");
    g_current = this;
    const core::ITimeSource* game = &core::Clocks::Game();
    previousGameClock_ = game == &core::Clocks::Real() ? nullptr : game;
    core::Clocks::SetGame(&time_.GameClock());

    audio_ = backend_->CreateAudioDevice();
    physics_ = std::make_unique<Physics>();
    scenes_ = std::make_unique<SceneManager>(assets_, components_, layers_, lifecycle_, time_);
    RegisterEngineComponents();
    AddEngineHooks();
    // Attached last, so the backend receives an engine whose audio, physics, scenes and hooks
    // already exist.
    backend_->Attach(*this);
}

Engine::~Engine() {
    Shutdown();
    hooks_.clear();
    scenes_.reset();
    physics_.reset();
    // The engine's game clock lives inside `time_`, which is destroyed after this body, so the
    // global clock must be moved off it first.
    core::Clocks::SetGame(previousGameClock_);
    g_current = nullptr;
}

Engine& Engine::Instance() {
    if (!g_current) throw core::InvalidOperationException("No engine is running");
    return *g_current;
}

Engine* Engine::Current() { return g_current; }

Preferences& Engine::Prefs() {
    if (!prefs_) {
        const auto& folder = application_.PersistentDataPath();
        // A damaged database must not keep the game from starting: the player could not mend it.
        prefs_ = folder.empty() ? std::make_unique<Preferences>(Preferences::kInMemory)
                                : Preferences::OpenOrRecover(folder / kPreferencesFile);
    }
    return *prefs_;
}

void Engine::RegisterEngineComponents() {
    components_.Register<Camera>("Camera");
    components_.Register<Rigidbody>("Rigidbody");
    components_.Register<BoxCollider>("BoxCollider");
    components_.Register<Animator>("Animator");
    components_.Register<AudioSource>("AudioSource");
    components_.Register<Renderer>("Renderer");
    components_.Register<ParticleSystem>("ParticleSystem");
    components_.Register<LineRenderer>("LineRenderer");
    components_.Register<WorldBar>("WorldBar");
    components_.Register<WorldText>("WorldText");
    components_.Register<MeshFilter>("MeshFilter");
    components_.Register<RectTransform>("RectTransform");
    components_.Register<CanvasScaler>("CanvasScaler");
    components_.Register<FpsOverlay>(FpsOverlay::kTypeName);
    components_.Register<EcsDebuggerOverlay>(EcsDebuggerOverlay::kTypeName);
}

// The lambdas look up `scenes_` and `physics_` when they run, but the last hook connects to
// `scenes_->SceneLoaded` at once, so the scene manager must exist before this call.
void Engine::AddEngineHooks() {
    hooks_.push_back(loop_.AddHook(FramePhase::Input, HookOrder::kColliderPointer, "collider pointer",
                                   [this] { colliderPointer_.Update(*this); }));
    hooks_.push_back(loop_.AddHook(FramePhase::Update, HookOrder::kSceneLoading, "scene loading",
                                   [this] { scenes_->Step(); }));
    hooks_.push_back(loop_.AddHook(FramePhase::Update, HookOrder::kSceneObjects, "scene objects",
                                   [this] { lifecycle_.RunStartsAndUpdates(); }));
    hooks_.push_back(loop_.AddHook(FramePhase::FixedUpdate, HookOrder::kSceneObjects, "scene objects",
                                   [this] { lifecycle_.RunFixedUpdates(); }));
    hooks_.push_back(loop_.AddHook(FramePhase::FixedUpdate, HookOrder::kPhysicsStep, "physics step",
                                   [this] { physics_->Simulate(time_.FixedDeltaTime()); }));
    hooks_.push_back(loop_.AddHook(FramePhase::LateUpdate, HookOrder::kSceneObjects, "scene objects",
                                   [this] { lifecycle_.RunLateUpdates(); }));
    hooks_.push_back(loop_.AddHook(FramePhase::EndOfFrame, HookOrder::kDestroyObjects, "destroy objects",
                                   [this] { lifecycle_.ProcessDestroyQueue(); }));
    // After the first scene's Awake and OnEnable, before its Start.
    hooks_.push_back(scenes_->SceneLoaded.Connect(
        [this](Scene&, LoadSceneMode) { startUpHooks_.Run(LoadHookPhase::AfterFirstScene); }));
}

void Engine::RunFrame() {
    if (shutDown_) throw core::InvalidOperationException("The engine has shut down");
    startUpHooks_.Run(LoadHookPhase::BeforeFirstScene);
    time_.BeginFrame(backend_->BeginFrame(*this));
    // A closed window only requests the quit: this frame still runs to its end, and `Run` stops
    // before the next.
    if (!backend_->PumpEvents(*this)) application_.Quit();
    input_.BeginFrame();
    audio_->Update(time_.UnscaledDeltaTime());
    loop_.RunPhase(FramePhase::Input);
    loop_.RunPhase(FramePhase::Update);
    // Runs zero, one or several times per frame, as long as `time_` reports a step due.
    while (time_.FixedStepDue()) {
        time_.BeginFixedStep();
        loop_.RunPhase(FramePhase::FixedUpdate);
        time_.EndFixedStep();
    }
    loop_.RunPhase(FramePhase::LateUpdate);
    // The destroy queue is emptied here, ahead of drawing, so objects queued during the updates
    // are gone before the Render hooks.
    loop_.RunPhase(FramePhase::EndOfFrame);
    backend_->BeginRender(*this);
    loop_.RunPhase(FramePhase::Render);
    loop_.RunPhase(FramePhase::Present);
    backend_->Present(*this);
}

// Both conditions are tested before each frame: a limit of 0 runs nothing, and no value means no
// limit. With a limit of 5 and a quit requested during the second frame, it returns 2.
long long Engine::Run(std::optional<long long> maxFrames) {
    long long frames = 0;
    while (!application_.QuitRequested() && (!maxFrames || frames < *maxFrames)) {
        RunFrame();
        ++frames;
    }
    return frames;
}

void Engine::Shutdown() {
    if (shutDown_) return;
    // Set before anything else, so a call made from a quitting handler or an OnDestroy returns at
    // once.
    shutDown_ = true;
    application_.NotifyQuitting();
    if (prefs_) {
        // The destructor comes through here, and an exception leaving it would end the program; a
        // failed save is logged and the scenes still unload.
        try {
            prefs_->Save();
        } catch (const std::exception& error) {
            core::Log::Exception(error);
        }
    }
    scenes_->UnloadEverything();
    // No EndOfFrame phase follows to empty the queue.
    lifecycle_.ProcessDestroyQueue();
    backend_->Detach(*this);
}

}  // namespace hm::engine
