/*
 * Sets up the process-wide game services when constructed, hooks their updates into the engine's
 * phases through Wire, and resets them when destroyed. The drawing backend is made only with a
 * window, and Wire goes by its presence to either render the screens or answer pointer queries
 * from their layout. The callbacks and the destructor use the engine's parts, so the engine must
 * outlive the runtime.
 */
#include "app/GameRuntime.h"

#include <chrono>

#include "foundation/globals/GlobalListeners.h"
#include "foundation/globals/GlobalsSaveControl.h"
#include "foundation/globals/GlobalsUpdater.h"
#include "foundation/globals/ProcessEventsSystem.h"
#include "foundation/savegame/GameSaver.h"
#include "platform/ecs/Runner.h"
#include "platform/ecs/World.h"
#include "platform/reactive/Runtime.h"
#include "platform/tasks/Scheduler.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/layout/CanvasScale.h"

namespace hm::app {

using Brindlewick::Modules::SaveGame::GameSaver;
using engine::FramePhase;

GameRuntime::GameRuntime(engine::Engine& engine, const std::filesystem::path& dataDir)
    : engine_(engine), gamesService_(dataDir / "savedgames"), prefs_(engine.Prefs()) {
    // The saver gets pointers to two members; the destructor's body calls GameSaver::Reset while
    // both still exist.
    GameSaver::Configure({&gamesService_, &prefs_, [&engine] { engine.GetApplication().Quit(); }});
    Skerrow::Globals::ECS::ProcessEventsSystem::InstallIntoAllWorlds();
    Skerrow::Globals::RegisterGlobalComponents(engine.Components());
    if (!engine.Backend().IsHeadless()) {
        drawing_ = std::make_unique<ui::ImGuiBackend>(ui_);
        // Before the first frame builds the font atlas: the game's texts need its glyphs (dashes,
        // arrows), which the window's own font lacks.
        drawing_->InstallFont();
    }
    // Has to follow the choice above, because Wire tests drawing_ to pick between the two kinds of
    // UI query.
    Wire();
}

GameRuntime::~GameRuntime() {
    // The connection handles go first, ahead of the resets of the systems their callbacks use.
    connections_.clear();
    engine_.GetInput().SetPointerOverUiQuery(nullptr);  // it asks the screens of this runtime
    // The resets from here on act on state shared by the whole process, which would otherwise
    // carry over into the next runtime made in it.
    tasks::Scheduler::ResetForTests();
    tween::TweenRunner::Default().ResetForTests();
    ecs::World::ClearCreationHooks();
    ecs::World::ResetDefault();
    Skerrow::Globals::GlobalsSaveControl::Reset();
    Skerrow::Globals::GlobalsUpdater::Reset();
    GameSaver::Reset();
}

void GameRuntime::Wire() {
    engine::FrameLoop& loop = engine_.Loop();
    engine::Time& time = engine_.GetTime();
    connections_.push_back(loop.AddHook(FramePhase::Update, kTasksOrder, "tasks", [&time] {
        // The scheduler, the tweens and the saver's poll share one hook, so they run in this order
        // whatever other hooks are added.
        tasks::Scheduler::Update({time.FrameCount(), time.DeltaTime(), time.UnscaledDeltaTime(), time.TimeSinceStart(),
                                  time.UnscaledTime()});
        tween::TweenRunner::Default().Update(time.DeltaTime(), time.UnscaledDeltaTime());
        GameSaver::Poll();
    }));
    connections_.push_back(
        loop.AddHook(FramePhase::Update, kWorldsOrder, "ecs", [&time] { ecs::Runner::Update(time.DeltaTime()); }));
    connections_.push_back(loop.AddHook(FramePhase::FixedUpdate, kWorldsOrder, "ecs.fixed",
                                        [&time] { ecs::Runner::FixedUpdate(time.FixedDeltaTime()); }));
    connections_.push_back(loop.AddHook(FramePhase::LateUpdate, kWorldsOrder, "ecs.late",
                                        [&time] { ecs::Runner::LateUpdate(time.DeltaTime()); }));
    // The UI gets unscaled time, so its pace does not follow the game's time scale. Recomputing
    // before LateUpdate lets that step work with this frame's values.
    connections_.push_back(loop.AddHook(FramePhase::EndOfFrame, kRecomputeOrder, "reactive", [this, &time] {
        ui_.Update(time.UnscaledDeltaTime());
        reactive::Recompute();
        ui_.LateUpdate();
    }));
    if (drawing_) {
        connections_.push_back(loop.AddHook(FramePhase::Render, kUiRenderOrder, "ui", [this] {
            // A steady clock cannot jump when the system time is set. The result replaces the
            // previous frame's and is what LastUiRenderSeconds returns.
            const auto start = std::chrono::steady_clock::now();
            drawing_->Render();
            uiRenderSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }));
        engine_.GetInput().SetPointerOverUiQuery([this](int, glm::vec2) { return drawing_->IsPointerOverUi(); });
    } else {
        // Nothing is drawn, so nothing tracks the pointer: the touch's own position is looked up
        // in the laid-out screens, on the canvas the screen's size gives.
        hitTest_ = std::make_unique<ui::RecordingBackend>(ui_);
        engine_.GetInput().SetPointerOverUiQuery([this](int, glm::vec2 position) {
            const engine::Screen& screen = engine_.GetScreen();
            const float width = static_cast<float>(screen.Width()), height = static_cast<float>(screen.Height());
            const float scale = ui::CanvasScale(width, height);
            // The sizes below are divided by the scale, so without a positive one the touch counts
            // as not over the UI.
            if (scale <= 0) return false;
            // Set on each query, so a change of screen size is taken up. For a height of 960 and a
            // scale of 2 the canvas is 480 high, and a touch at y = 900 is looked up at (960 -
            // 900) / 2 = 30 from its top.
            hitTest_->SetCanvas(ui::Size{width / scale, height / scale});
            // Screen pixels count from the lower-left corner, the canvas from the top-left.
            return hitTest_->IsOverUi(ui::Vec2{position.x / scale, (height - position.y) / scale});
        });
    }

    // A phone may kill a paused app without another frame: write the game now, not in a second.
    engine::Application& application = engine_.GetApplication();
    connections_.push_back(application.Paused.Connect([](bool paused) {
        if (paused) Skerrow::Globals::GlobalsSaveControl::SaveNow();
    }));
    // Only losing the focus saves; gaining it does nothing, just as resuming from a pause does
    // nothing above.
    connections_.push_back(application.FocusChanged.Connect([](bool focused) {
        if (!focused) Skerrow::Globals::GlobalsSaveControl::SaveNow();
    }));
    connections_.push_back(application.Quitting.Connect([] { Skerrow::Globals::GlobalsSaveControl::SaveNow(); }));
}

}  // namespace hm::app
