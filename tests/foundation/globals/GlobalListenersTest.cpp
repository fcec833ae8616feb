/*
 * Drives scene listeners through a headless engine to check how they follow global variables. A
 * listener is bound to its variable while disabled, then enabled, and from there each change
 * reaches it through the frame helper, which runs the engine first and the frame-end delivery
 * second. The variables belong to the fixture, while the save system and the frame-end updater are
 * static state, set up and reset around each test.
 */
#include "foundation/globals/GlobalListeners.h"

#include <gtest/gtest.h>

#include "foundation/globals/GlobalsUpdater.h"
#include "foundation/savegame/GameSaver.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessBackend.h"
#include "platform/engine/scene/SceneObject.h"

namespace Skerrow::Globals {
namespace {

struct Listeners : ::testing::Test {
    Brindlewick::Modules::SaveGame::MemoryPlayerPrefs prefs;
    // Variables are assets: they outlive every scene object that listens to them.
    GlobalVariableInt rank{{.name = "Rank", .customKey = "rank", .defaultValue = 1}};
    GlobalVariableBool flag{{.name = "Flag", .customKey = "flag", .defaultValue = true}};
    std::unique_ptr<hm::engine::Engine> engine;
    void SetUp() override {
        Brindlewick::Modules::SaveGame::GameSaver::Configure({nullptr, &prefs, {}});
        Brindlewick::Modules::SaveGame::GameSaver::Load();
        engine = std::make_unique<hm::engine::Engine>(hm::engine::EngineOptions{},
                                                      std::make_unique<hm::engine::HeadlessBackend>());
    }
    void TearDown() override {
        // The engine goes first, so scene objects and their listeners are gone before the static
        // state they worked with is reset.
        engine.reset();
        GlobalsUpdater::Reset();
        GlobalsSaveControl::Reset();
        Brindlewick::Modules::SaveGame::GameSaver::Reset();
    }
    void Frame() {
        engine->RunFrame();
        GlobalsUpdater::ProcessFrameEnd();
    }
};

TEST_F(Listeners, TheActivatorShowsExactlyTheChildAtTheClampedRank) {
    auto& root = engine->Scenes().CreateObject("Ranks");
    std::vector<hm::engine::SceneObject*> kids;
    for (const char* name : {"R0", "R1", "R2"}) kids.push_back(&engine->Scenes().CreateObject(name, &root.GetTransform()));
    auto& activator = root.AddComponent<GlobalSceneObjectActivator>();
    activator.SetEnabled(false);  // enabled at once when added: bind it first, as a scene load does
    activator.rank = &rank;
    activator.SetEnabled(true);
    Frame();
    auto shown = [&] {
        std::vector<bool> v;
        for (auto* k : kids) v.push_back(k->ActiveSelf());
        return v;
    };
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false}));
    // With three children the valid ranks are 0 to 2, so 9 shows index 2 and the later -4 shows
    // index 0.
    rank.SetValue(9);
    Frame();
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
    rank.SetValue(-4);
    Frame();
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
}

TEST_F(Listeners, TheBoolListenerRaisesOnEnableAndOnEachChange) {
    auto& object = engine->Scenes().CreateObject("Lamp");
    auto& listener = object.AddComponent<GlobalVariableBoolListener>();
    listener.SetEnabled(false);
    listener.variable = &flag;
    std::vector<bool> raised;
    auto connection = listener.Evt.Connect([&](bool v) { raised.push_back(v); });
    listener.SetEnabled(true);
    Frame();
    flag.SetValue(false);
    Frame();
    listener.SetEnabled(false);
    // A disabled listener misses this change: the list holds only the true raised on enabling and
    // the false from the change made while it was enabled.
    flag.SetValue(true);
    Frame();
    EXPECT_EQ(raised, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace Skerrow::Globals
