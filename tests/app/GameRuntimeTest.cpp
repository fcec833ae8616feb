#include "app/GameRuntime.h"

#include <gtest/gtest.h>

#include "foundation/globals/GlobalEvents.h"
#include "foundation/globals/GlobalVariables.h"
#include "foundation/savegame/GameSaver.h"
#include "platform/ecs/World.h"
#include "platform/engine/HeadlessBackend.h"
#include "platform/tasks/Scheduler.h"
#include "platform/tasks/Task.h"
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
        seen.push_back(event.IsPublished());
        if (seen.size() == 1) event.NextFrame({7});
    }
    Skerrow::Globals::NextFrameEvent<Payload>& event;
    std::vector<bool> seen;
};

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
        options.application.persistentDataPath = dir.Path();
        engine = std::make_unique<engine::Engine>(std::move(options), std::make_unique<engine::HeadlessBackend>());
        runtime = std::make_unique<GameRuntime>(*engine, dir.Path());
    }
    void TearDown() override {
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
    engine::Preferences reopened(dir / "prefs.sqlite");
    EXPECT_EQ(reopened.GetString("SKERROW__GLOBALS_VARIABLES_gold"), "77");
    EXPECT_TRUE(std::filesystem::exists(dir / "savedgames" / "autosave.savedgame")) << "and committed to the cloud stand-in";
}

}  // namespace
}  // namespace hm::app
