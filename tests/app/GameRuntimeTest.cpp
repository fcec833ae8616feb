/*
 * Runs the game runtime on a headless engine, with a fresh temporary folder as its storage, and
 * checks the work done around a frame. The fixture builds the engine, then the runtime on top of
 * it; the tests step whole frames with RunFrame and look at the results: event delivery and task
 * resumption, saving on pause, and whether a finger lies over the laid-out UI. The UI test needs a
 * small widget whose state binds a template to an empty view.
 */
#include "app/GameRuntime.h"

#include <gtest/gtest.h>

#include "foundation/globals/GlobalEvents.h"
#include "foundation/globals/GlobalVariables.h"
#include "foundation/savegame/GameSaver.h"
#include "platform/ecs/World.h"
#include "platform/engine/HeadlessBackend.h"
#include "platform/tasks/Scheduler.h"
#include "platform/tasks/Task.h"
#include "platform/ui/core/ViewPanel.h"
#include "platform/ui/views/View.h"
#include "platform/ui/views/ViewState.h"
#include "platform/ui/views/ViewTemplate.h"
#include "tests/support/TempDir.h"

namespace hm::app {
namespace {

using Brindlewick::Modules::SaveGame::GameSaver;

struct Payload {
    int value;
};

// Raises in its first frame and records what it sees of the event afterwards.
class Raiser final : public ecs::UpdateSystem {
public:
    explicit Raiser(Skerrow::Globals::NextFrameEvent<Payload>& e) : event(e) {}
    void OnUpdate(float) override {
        // Read before raising, so the three frames give false, true, false: nothing yet in frame
        // 1, the event published in frame 2, and gone again in frame 3.
        seen.push_back(event.IsPublished());
        if (seen.size() == 1) event.NextFrame({7});
    }
    Skerrow::Globals::NextFrameEvent<Payload>& event;
    std::vector<bool> seen;
};

// Keeps a reference to the caller's counter across the suspension, so the counter must outlive the
// task.
tasks::Task<> ResumeAfterTwoFrames(int& resumed) {
    co_await tasks::DelayFrames(2);
    ++resumed;
}

struct Runtime : ::testing::Test {
    test::TempDir dir;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<GameRuntime> runtime;

    void SetUp() override {
        engine::EngineOptions options;
        options.assetsDir = HM_ASSETS_DIR;
        // The engine and the runtime get the same folder, where the pause test later finds
        // prefs.sqlite and the saved game.
        options.application.persistentDataPath = dir.Path();
        engine = std::make_unique<engine::Engine>(std::move(options), std::make_unique<engine::HeadlessBackend>());
        runtime = std::make_unique<GameRuntime>(*engine, dir.Path());
    }
    void TearDown() override {
        // The runtime was given the engine to work on, so it is destroyed first.
        runtime.reset();
        engine.reset();
    }
};

TEST_F(Runtime, AFrameRunsTasksWorldsAndFrameEndDeliveryInOrder) {
    Skerrow::Globals::NextFrameEvent<Payload> event("Raised");
    std::vector<int> delivered;
    event.Subscribe([&](const std::vector<Payload>& batch) { delivered.push_back(batch.front().value); });
    auto raiser = ecs::World::Default().AddSystemsGroup(10).Add<Raiser>(event);
    int resumed = 0;
    auto waiter = ResumeAfterTwoFrames(resumed);
    for (int i = 0; i < 3; ++i) engine->RunFrame();
    EXPECT_EQ(raiser->seen, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(delivered, (std::vector<int>{7}));
    EXPECT_EQ(resumed, 1);
}

TEST_F(Runtime, PausingWritesTheGameToDiskAtOnce) {
    auto loaded = GameSaver::Load();
    ASSERT_TRUE(loaded.IsCompleted());
    Skerrow::Globals::GlobalVariableInt gold({.name = "Gold", .customKey = "gold", .defaultValue = 0, .autoSave = true});
    gold.SetValue(77);
    engine->GetApplication().SetPaused(true);
    // A second store opened on the same file shows what reached the disk, not what the engine
    // still holds in memory.
    engine::Preferences reopened(dir / "prefs.sqlite");
    // The key ends in customKey, not in the name, and the number is stored as text.
    EXPECT_EQ(reopened.GetString("SKERROW__GLOBALS_VARIABLES_gold"), "77");
    EXPECT_TRUE(std::filesystem::exists(dir / "savedgames" / "autosave.savedgame")) << "and committed to the cloud stand-in";
}

// A popup card with a button and, under it, a toast that lets touches through, in the middle of an
// otherwise empty screen.
class Card final : public ui::StatefulWidget {
public:
    std::unique_ptr<ui::State> CreateState() override;
};

class CardState final : public ui::ViewState<Card> {
public:
    using ViewState::ViewState;
};

class CardView final : public ui::ViewOf<CardState> {
protected:
    // Nothing to do: the template alone fixes what is shown.
    void Render(CardState&) override {}
};

std::unique_ptr<ui::State> Card::CreateState() {
    // Static, so the template is parsed once and shared by later states.
    static const ui::ViewTemplatePtr view = ui::ViewTemplate::Parse(
        "Card", R"({"root": {"type": "panel", "name": "screen", "align": "center", "crossAlign": "center",
                    "children": [{"type": "panel", "name": "card", "size": [600, 400], "color": "#202830FF",
                                  "children": [{"type": "button", "name": "ok", "size": [300, 100], "text": "OK"}]},
                                 {"type": "panel", "name": "toast", "size": [600, 100], "color": "#2A1416E8",
                                  "blocksInput": false}]}})");
    return std::make_unique<CardState>(ui::ViewReference::Of<CardView>(view));
}

// Headless nothing draws, yet a finger over a screen must stay the screen's: the world's touch
// handlers ask the input, which asks the laid-out UI at the finger's own position.
TEST_F(Runtime, HeadlessAFingerOverAScreenIsOverTheUi) {
    reactive::LifetimeController app;
    runtime->Ui().Panel().RunApp(std::make_shared<Card>(), app.Lifetime());
    // The UI must be built and laid out in a frame before a position can be tested against it.
    engine->RunFrame();
    engine::Input& input = engine->GetInput();
    const engine::Screen& screen = engine->GetScreen();
    const float w = static_cast<float>(screen.Width()), h = static_cast<float>(screen.Height());
    struct Case {
        const char* name;
        // Finger y grows upwards and canvas y downwards: h / 2 - 100 is 200 canvas units below the
        // middle at 960, so 1160, inside the toast.
        glm::vec2 position;  // pixels from the lower-left corner
        bool overUi;
    };
    const Case cases[] = {
        // The canvas is twice the screen; the card spans y 710-1110 of it, the toast 1110-1210.
        {"the middle of the card", {w / 2, h / 2 - 25}, true},
        {"the button in the card's top-left corner", {w / 2 - 146, h / 2 + 121}, true},
        {"the toast under the card, which lets touches through", {w / 2, h / 2 - 100}, false},
        {"the empty screen below", {w / 2, h * 0.1f}, false},
        {"the corner", {2, 2}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        input.PressFinger(0, c.position);
        engine->RunFrame();
        ASSERT_EQ(input.TouchCount(), 1);
        EXPECT_EQ(input.IsPointerOverUI(0), c.overUi);
        input.ReleaseFinger(0);
        // One frame to report the lift and one to drop the finger, so the next case starts with no
        // touch and its count is 1.
        engine->RunFrame();
        engine->RunFrame();
    }
    app.Dispose();
    engine->RunFrame();
}

}  // namespace
}  // namespace hm::app
