// The console's "Time Scale" and "Show Skerrow Debugger" over a headless engine.
#include "foundation/console/QuillonConsoleVariables.h"

#include <gtest/gtest.h>

#include "platform/core/DebugConsole.h"
#include "platform/ecs/System.h"
#include "platform/ecs/SystemsGroup.h"
#include "platform/ecs/World.h"
#include "platform/engine/debug/DebugOverlays.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/tasks/Scheduler.h"
#include "tests/foundation/EngineFrames.h"

namespace BWK::Hollowmere::Scripts::Console {
namespace {

using hm::core::DebugConsole;

// Does nothing when updated; it gives a systems group one member whose type name can be looked for
// in the debugger's report.
struct IdleSystem final : hm::ecs::UpdateSystem {
    void OnUpdate(float) override {}
};

// Clears the console first and then registers both variables, so each test finds them freshly set
// up with their default values. The engine and the frame stepping come from the base class.
class QuillonConsoleVariablesTest : public Velloran::testing::EngineFrames {
protected:
    void SetUp() override {
        DebugConsole::ResetForTests();
        QuillonTimeScale::Setup();
        QuillonSkerrowDebugger::Setup();
    }
    void TearDown() override { DebugConsole::ResetForTests(); }

    // Sets the flag only once the delay has run out, so the flag shows whether scaled time has
    // advanced far enough. The coroutine keeps a reference to it, so the caller's variable must
    // outlive the task.
    static hm::tasks::Task<> Wait(double seconds, bool& done) {
        co_await hm::tasks::Delay(seconds);
        done = true;
    }
    static std::vector<hm::engine::EcsDebuggerOverlay*> Debuggers() { return hm::engine::EcsDebuggerOverlay::Live(); }
};

TEST_F(QuillonConsoleVariablesTest, TimeScaleZeroFreezesScaledTimersAndOneResumesThem) {
    auto& scale = *dynamic_cast<DebugConsole::FloatConsoleVariable*>(DebugConsole::FindVariable("Time Scale"));
    EXPECT_EQ(scale.Value(), 1.0f);
    bool done = false;
    hm::tasks::Task<> timer = Wait(1.0, done);
    Frames(12);  // 0.2 s
    // Goes through the text form, as typed input would, and must be accepted before the engine's
    // scale is looked at.
    ASSERT_TRUE(scale.SetText("0"));
    EXPECT_EQ(engine->GetTime().TimeScale(), 0.0f);
    const double frozenAt = engine->GetTime().TimeSinceStart();
    // At 60 frames a second this is twice the timer's whole length, so a timer running on real
    // time would have finished here.
    Frames(120);
    EXPECT_FALSE(done) << "two seconds of real frames, no game time";
    EXPECT_EQ(engine->GetTime().TimeSinceStart(), frozenAt);
    scale.SetValue(1.0f);
    EXPECT_EQ(engine->GetTime().TimeScale(), 1.0f);
    // 36 frames add 0.6 s to the 0.2 s from before the freeze, which is still short of the 1 s
    // delay. The next 24 add 0.4 s and bring the total to 1.2 s, past it.
    Frames(36);  // 0.8 s in all
    EXPECT_FALSE(done);
    Frames(24);
    EXPECT_TRUE(done) << "the rest of the second ran once the scale was back";
}

TEST_F(QuillonConsoleVariablesTest, ANegativeTimeScaleIsLoggedAndLeavesTheEngineAsItWas) {
    hm::core::ScopedLogCapture log;
    // The name is already registered by Setup, so this reaches the existing variable with its
    // engine binding; 1.0f is only the default.
    DebugConsole::FloatVariable("Time Scale", 1.0f).SetValue(-1.0f);
    EXPECT_EQ(engine->GetTime().TimeScale(), 1.0f);
    EXPECT_TRUE(log->ContainsFragment("Time scale must be 0 or more"));
}

TEST_F(QuillonConsoleVariablesTest, ShowingTheDebuggerKeepsOnePersistentObjectAndHidingItRemovesIt) {
    auto& show = DebugConsole::BoolVariable("Show Skerrow Debugger", false);
    show.SetValue(true);
    Frame();
    ASSERT_EQ(Debuggers().size(), 1u);
    hm::engine::SceneObject& first = Debuggers()[0]->GetSceneObject();
    EXPECT_EQ(first.Name(), "SkerrowDebuggerGui");
    EXPECT_EQ(first.GetScene()->Name(), hm::engine::SceneManager::kPersistentSceneName) << "kept across scene loads";
    // A second object with the overlay (made by hand) goes too when the value changes.
    Scenes().CreateObject("Other").AddComponent<hm::engine::EcsDebuggerOverlay>();
    show.SetValue(false);
    Frame();
    EXPECT_TRUE(Debuggers().empty());
    // Showing it again after hiding must give exactly one overlay, so the variable can be toggled
    // repeatedly without objects piling up.
    show.SetValue(true);
    Frame();
    ASSERT_EQ(Debuggers().size(), 1u);
}

TEST_F(QuillonConsoleVariablesTest, TheDebuggerReportsEachWorldsEntitiesAndSystemsByGroup) {
    hm::ecs::World& world = hm::ecs::World::Default();
    world.CreateEntity();
    // The order 7 is the mark by which the loop below recognises this group among the others in
    // the report.
    world.AddSystemsGroup(7).Add<IdleSystem>();
    bool found = false;
    for (const auto& report : hm::engine::EcsDebuggerOverlay::Report())
        for (const auto& group : report.groups)
            if (group.order == 7) {
                found = true;
                // A lower bound is used because the default world is shared and may hold other
                // entities besides the one created here.
                EXPECT_GE(report.entities, 1u);
                ASSERT_EQ(group.systems.size(), 1u);
                EXPECT_NE(group.systems[0].find("IdleSystem"), std::string::npos) << group.systems[0];
            }
    // The checks inside the loop run only for a matching group, so without this a report lacking
    // the group would pass unnoticed.
    EXPECT_TRUE(found);
    hm::ecs::World::ResetDefault();
}

}  // namespace
}  // namespace BWK::Hollowmere::Scripts::Console
