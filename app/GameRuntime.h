#pragma once
// Joins the game's per-frame machinery to the engine's frame loop, in the frame's order: input,
// scene objects, the task scheduler and tweens, the ECS worlds (whose events group delivers
// global events and variable callbacks last, in late update), fixed steps, the reactive
// recompute between the UI's update and late update, then the UI render. It also gives the
// saved-game store its games service and preferences, and writes the game at once when the
// application pauses, loses focus or quits. Headless, a touch is over the UI where the laid-out
// screens have something that takes input under it, as the drawing backend would say.

#include <filesystem>
#include <memory>
#include <vector>

#include "foundation/savegame/EnginePlayerPrefs.h"
#include "platform/engine/Engine.h"
#include "platform/sdk/GamesService.h"
#include "platform/ui/backends/ImGuiBackend.h"
#include "platform/ui/backends/RecordingBackend.h"
#include "platform/ui/core/UiRuntime.h"

namespace hm::app {

class GameRuntime {
public:
    // Order keys inside the engine's phases.
    static constexpr int kTasksOrder = 100;     // Update, after scene objects
    static constexpr int kWorldsOrder = 200;    // Update / FixedUpdate (before the physics step) / LateUpdate
    static constexpr int kRecomputeOrder = 100;  // EndOfFrame, before destroyed objects go
    static constexpr int kUiRenderOrder = 100;   // Render, above the world

    GameRuntime(engine::Engine& engine, const std::filesystem::path& dataDir);
    ~GameRuntime();
    GameRuntime(const GameRuntime&) = delete;
    GameRuntime& operator=(const GameRuntime&) = delete;

    ui::UiRuntime& Ui() { return ui_; }
    // The games service of the run (saved games, and the sign-in the back-end login uses).
    sdk::IGamesService& GamesService() { return gamesService_; }
    // Real seconds the last frame spent drawing the screens (0 without a window).
    double LastUiRenderSeconds() const { return uiRenderSeconds_; }

private:
    void Wire();

    engine::Engine& engine_;
    sdk::FileGamesService gamesService_;
    Brindlewick::Modules::SaveGame::EnginePlayerPrefs prefs_;
    ui::UiRuntime ui_;
    std::unique_ptr<ui::ImGuiBackend> drawing_;
    std::unique_ptr<ui::RecordingBackend> hitTest_;  // headless: what is over the UI
    std::vector<core::Connection> connections_;
    double uiRenderSeconds_ = 0.0;
};

}  // namespace hm::app
