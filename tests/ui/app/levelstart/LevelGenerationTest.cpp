/*
 * Checks how a level's world is generated in slices over several frames, which objects of the
 * scene are switched on, and what is reported or logged. A test fills the scene with inactive
 * towns and installers, sets the hooks that stand in for the world steps and the bake, and then
 * calls Generate, which gathers the scene's roots and runs frames until the task is done. The
 * scene and the hooks must therefore be ready before that call. Results come back through the
 * report, the `sent` list and the captured log; the last two keep growing within a test unless
 * they are cleared.
 */
#include "ui/app/levelstart/LevelGeneration.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/field/location/LocationControl.h"
#include "foundation/ecs/SceneInstaller.h"
#include "foundation/globals/GlobalVariables.h"
#include "foundation/globals/GlobalsUpdater.h"
#include "foundation/install/ScriptableAssetSet.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/ecs/World.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/HeadlessBackend.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/reactive/Runtime.h"
#include "platform/tasks/Scheduler.h"

namespace BWK::Hollowmere::UI::Code {
namespace {

using ECS::Code::Locations::LocationDefComponent;
using Scripts::LocationGenerator::LocationControl;

// A headless engine whose frames step the task scheduler; the world's steps and the bake move a
// manual clock by the milliseconds a case gives, so nothing waits on the wall clock.
class LevelGenerationTest : public ::testing::Test {
protected:
    LevelGenerationTest() {
        hm::engine::EngineOptions options;
        options.assetsDir = std::string(HM_TEST_DATA_DIR) + "/ui";
        engine = std::make_unique<hm::engine::Engine>(std::move(options), std::make_unique<hm::engine::HeadlessBackend>());
        // The scheduler moves only when it is updated, and this hook does so once a frame. Without
        // it a generation that gives up its frame would not be resumed by RunFrame.
        hook = engine->Loop().AddHook(hm::engine::FramePhase::Update, 100, "tasks", [this] {
            const hm::engine::Time& time = engine->GetTime();
            hm::tasks::Scheduler::Update({time.FrameCount(), time.DeltaTime(), time.UnscaledDeltaTime(), time.TimeSinceStart(),
                                          time.UnscaledTime()});
        });
        assets = Velloran::Install::ScriptableAssetSet::Create(engine->GetAssets());
    }
    ~LevelGenerationTest() override {
        // The hook goes first because its callback uses both the engine and the scheduler. The
        // scheduler, the default world, the globals and the reactive runtime are shared by the
        // whole process, so they are reset to keep one test from leaking into the next.
        hook = {};
        hm::tasks::Scheduler::ResetForTests();
        engine.reset();
        hm::ecs::World::ResetDefault();
        Skerrow::Globals::GlobalsUpdater::Reset();
        hm::reactive::ResetForTests();
    }

    void ClearScene() {
        // Removes the last case's objects. With two control roots of the same name the first one
        // is taken, so a leftover town would be found instead of the new one.
        for (hm::engine::SceneObject* root : engine->Scenes().GetActiveScene().GetRootObjects())
            engine->Scenes().DestroyImmediate(*root);
    }
    LocationControl& Town(const std::string& name) {
        hm::engine::SceneObject& object = engine->Scenes().CreateObject(name);
        // Starts inactive, so that ActiveSelf later shows which town the generation switched on.
        object.SetActive(false);
        return object.AddComponent<LocationControl>();
    }
    hm::engine::SceneObject& Installer(const std::string& name, bool withComponent = true, bool active = false) {
        hm::engine::SceneObject& object = engine->Scenes().CreateObject(name);
        // Kept inactive until the component has its assets. Only then is the requested state
        // applied, so even an installer that starts active never runs without them.
        object.SetActive(false);
        if (withComponent) object.AddComponent<Skerrow::ECS::SceneInstaller>().SetAssets(assets);
        object.SetActive(active);
        return object;
    }
    LocationDefComponent Row(std::vector<std::string> controlRoots, int level = 0) {
        // The row points to the fixture's single index instead of holding the level itself, so a
        // second call also changes the level of a row made earlier.
        index.SetValue(level);
        return LocationDefComponent{.key = "Location", .controlRoots = std::move(controlRoots), .currentIndex = &index};
    }
    // `stepMs`: one entry per world step.
    void Steps(std::vector<int> stepMs, int bakeMs = 0) {
        hooks.worldSteps = [this, stepMs](LocationControl&) {
            // The position is held in a shared pointer because a std::function can be copied, and
            // all copies must go on from the same step.
            auto next = std::make_shared<std::size_t>(0);
            return std::function<bool()>([this, stepMs, next] {
                // False means that nothing is left and no work was done. An empty list gives it on
                // the first call.
                if (*next == stepMs.size()) return false;
                // Time passes only here and in the bake, in seconds: an entry of 600 moves the
                // clock by 0.6.
                clock.Advance(stepMs[(*next)++] / 1000.0);
                return true;
            });
        };
        hooks.bake = [this, bakeMs](LocationControl&) { clock.Advance(bakeMs / 1000.0); };
    }
    LevelGenerationReport Generate(LocationDefComponent row) {
        // A null clock makes the generation fall back on the process's real clock.
        hooks.clock = ownClock ? &clock : nullptr;
        hooks.disableInterstitials = [this] { sent.push_back("DisableInterstitialsForever"); };
        hooks.send = [this](const std::string& name, Brindlewick::Modules::Analytics::AnalyticsArgArray) { sent.push_back(name); };
        std::vector<hm::engine::Ref<hm::engine::SceneObject>> roots;
        for (hm::engine::SceneObject* root : engine->Scenes().GetActiveScene().GetRootObjects()) roots.emplace_back(root);
        hm::tasks::Task<LevelGenerationReport> task =
            LevelGeneration::Generate(std::move(row), "Town", std::move(roots), life.Lifetime(), hooks);
        // The limit of 100 frames turns a task that never finishes into a failed check instead of
        // an endless loop.
        for (int i = 0; i < 100 && !task.IsCompleted(); ++i) engine->RunFrame();
        // A fatal assertion cannot be used here, because GoogleTest allows those only in functions
        // that return void.
        EXPECT_TRUE(task.IsCompleted());
        return task.Result();
    }
    std::vector<std::string> Errors() const {
        std::vector<std::string> errors;
        for (const auto& record : log->Records())
            if (record.level == hm::core::LogLevel::Error) errors.push_back(record.message);
        return errors;
    }

    // Declared first, so it is built before the other members and destroyed after them, and it
    // also catches what the engine logs while starting and closing.
    hm::core::ScopedLogCapture log;
    std::unique_ptr<hm::engine::Engine> engine;
    hm::core::Connection hook;
    std::shared_ptr<Velloran::Install::ScriptableAssetSet> assets;
    Skerrow::Globals::GlobalVariableInt index{{.name = "LocationIndex", .customKey = ""}};
    hm::core::ManualClock clock;
    hm::reactive::LifetimeController life;
    LevelGenerationHooks hooks;
    bool ownClock = true;  // else the process's real clock, which `clock` then stands in for
    // Holds both the call that disables interstitials and the names of the analytics events, so
    // one comparison also checks their order.
    std::vector<std::string> sent;
};

TEST_F(LevelGenerationTest, SlicesTheWorldAndReportsSlowCreation) {
    struct Case {
        const char* name;
        std::vector<int> steps;
        int bakeMs;
        int frames;
        std::int64_t maxFrameTime;
        std::vector<std::string> sent;
    };
    const std::vector<std::string> fast{"level_create"};
    const std::vector<std::string> slow{"DisableInterstitialsForever", "disable_interstitials", "level_create"};
    // A slice ends once 20 ms are used. Thirty steps of 1 ms give one slice of 20, a frame change
    // and a rest of 10, so one frame and a longest time of 20. A single step is never cut, hence
    // the 600. Five steps stay within the budget and report 0 for both. The bake counts as slow
    // from 501 ms; with 500 it is still fast although the steps add 5 more, so the two are not
    // summed.
    const std::vector<Case> cases{
        {"30 steps of 1 ms", std::vector<int>(30, 1), 0, 1, 20, fast},
        {"one step of 600 ms", {600}, 0, 1, 600, slow},
        {"a bake of 500 ms", std::vector<int>(5, 1), 500, 0, 0, fast},
        {"a bake of 501 ms", std::vector<int>(5, 1), 501, 0, 0, slow},
        {"nothing to generate", {}, 0, 0, 0, fast},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sent.clear();
        ClearScene();
        Town("Ashford");
        Installer("[Installer]");
        Steps(c.steps, c.bakeMs);
        const LevelGenerationReport report = Generate(Row({"Ashford"}));
        EXPECT_TRUE(report.controlFound);
        EXPECT_EQ(report.frames, c.frames);
        EXPECT_EQ(report.maxFrameTime, c.maxFrameTime);
        EXPECT_EQ(report.bakeTime, c.bakeMs);
        EXPECT_EQ(sent, c.sent);
    }
}

// Without a clock of its own the generation slices by the process's real clock, so a run that
// steps real time by frames (headless) starts its level on the same frame however busy it is.
TEST_F(LevelGenerationTest, TheSliceLeavesTheFrameOnceItsBudgetIsUsed) {
    for (const bool own : {true, false}) {
        SCOPED_TRACE(own ? "its own clock" : "the process's real clock");
        ClearScene();
        Town("Ashford");
        Installer("[Installer]");
        ownClock = own;
        // Replaces the process's clocks only in the second pass and ends with it, so the manual
        // clock does not stay installed. Both passes thus measure the same manual time, reached in
        // two ways.
        std::optional<hm::core::ScopedClocks> processClocks;
        if (!own) processClocks.emplace(clock);
        std::vector<long> framesOfSteps;
        // Set again in each pass, because the callback refers to a list that lives only for that
        // pass.
        hooks.worldSteps = [this, &framesOfSteps](LocationControl&) {
            auto next = std::make_shared<int>(0);
            return std::function<bool()>([this, &framesOfSteps, next] {
                if (*next == 30) return false;
                ++*next;
                framesOfSteps.push_back(static_cast<long>(engine->GetTime().FrameCount()));
                // The clock moves after the frame has been noted, so the twentieth step is the one
                // that uses up the 20 ms, and the twenty-first is the first to land in the next
                // frame.
                clock.Advance(0.001);
                return true;
            });
        };
        hooks.bake = [](LocationControl&) {};
        Generate(Row({"Ashford"}));
        // Fatal, because the checks below read fixed positions up to 29.
        ASSERT_EQ(framesOfSteps.size(), 30u);
        EXPECT_EQ(framesOfSteps[19], framesOfSteps[0]);      // the first 20 steps share a frame
        EXPECT_EQ(framesOfSteps[20], framesOfSteps[0] + 1);  // the rest run in the next
        EXPECT_EQ(framesOfSteps[29], framesOfSteps[20]);
    }
}

TEST_F(LevelGenerationTest, FindsTheControlRootAndStartsOnlyInstallers) {
    LocationControl& first = Town("Mill");
    LocationControl& second = Town("Mill");
    Town("Ashford");
    hm::engine::SceneObject& installer = Installer("[Installer] Rules");
    // An installer needs both the name prefix and the component. This object has only the name and
    // the next one only the component, and neither is switched on.
    hm::engine::SceneObject& bare = Installer("[Installer] Decor", /*withComponent=*/false);
    hm::engine::SceneObject& misnamed = Installer("Rules");
    Steps({1});
    // Level 5 of two control roots: the last one's name.
    const LevelGenerationReport report = Generate(Row({"Ashford", "Mill"}, 5));
    EXPECT_TRUE(report.controlFound);
    EXPECT_TRUE(first.GetSceneObject().ActiveSelf());
    EXPECT_FALSE(second.GetSceneObject().ActiveSelf());
    EXPECT_TRUE(installer.ActiveSelf());
    EXPECT_FALSE(bare.ActiveSelf());
    EXPECT_FALSE(misnamed.ActiveSelf());
    EXPECT_EQ(report.installers, 1);
    // Objects that merely resemble an installer, and a second town of the same name, are passed
    // over without an error.
    EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
}

TEST_F(LevelGenerationTest, LogsWhatTheSceneLacks) {
    {
        SCOPED_TRACE("no control root");
        Installer("[Installer]");
        Steps({1});
        const LevelGenerationReport report = Generate(Row({"Ashford"}, 3));
        EXPECT_FALSE(report.controlFound);
        // The name comes from the last root in the list, since level 3 is beyond its single entry,
        // while the message gives the level as it was set.
        EXPECT_EQ(Errors(), std::vector<std::string>{"[StartLevelFlowState] Failed to find control root 'Ashford' at level 3"});
        EXPECT_TRUE(sent.empty());  // no world, no analytics
    }
    // Errors() reads everything captured so far, so without this the earlier message would show up
    // in the next comparison.
    log.Sink().Clear();
    ClearScene();
    {
        SCOPED_TRACE("no installers");
        Town("Ashford");
        Steps({1});
        // Missing installers are logged but do not stop the generation; the control root is still
        // found and reported.
        EXPECT_TRUE(Generate(Row({"Ashford"})).controlFound);
        EXPECT_EQ(Errors(), std::vector<std::string>{"[StartLevelFlowState] No installers found at 'Town'"});
    }
    log.Sink().Clear();
    ClearScene();
    {
        SCOPED_TRACE("an installer left active");
        Town("Ashford");
        hm::engine::SceneObject& installer = Installer("[Installer]", true, /*active=*/true);
        Steps({1});
        // An installer that was already active is still counted and stays active. The error is the
        // only difference from a regular one.
        EXPECT_EQ(Generate(Row({"Ashford"})).installers, 1);
        EXPECT_EQ(Errors(), std::vector<std::string>{"[StartLevelFlowState] All installers in scene 'Town' must be inactive!"});
        EXPECT_TRUE(installer.ActiveSelf());
    }
}

}  // namespace
}  // namespace BWK::Hollowmere::UI::Code
