/*
 * Runs LocationModule and DropMenuModule against real scene loads in a headless engine. The
 * fixture registers its frame hooks, stores the location rows as entities and loads the city, so a
 * test body starts with "City_Standard" active. A test then sets the global variables, starts a
 * load task and steps frames until the task ends, since nothing advances between frames. The
 * scheduler, the default world, the globals updater and the reactive runtime are shared by the
 * whole process, so the destructor resets them for the next test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/ecs/LookupFilter.h"
#include "foundation/globals/GlobalVariables.h"
#include "foundation/globals/GlobalsUpdater.h"
#include "meta/world/LocationDefComponent.h"
#include "platform/core/Log.h"
#include "platform/ecs/Runner.h"
#include "platform/ecs/World.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/HeadlessBackend.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/reactive/Runtime.h"
#include "platform/tasks/Scheduler.h"
#include "ui/app/location/DropMenuModule.h"
#include "ui/app/location/LocationModule.h"
#include "ui/features/chests/ChestUnlockingControl.h"

namespace BWK::Hollowmere::UI::Code {
namespace {

using ECS::Code::Chests::ChestUnlockingControl;
using ECS::Code::Locations::LocationDefComponent;
using Skerrow::Globals::GlobalVariableBool;
using Skerrow::Globals::GlobalVariableInt;
using Skerrow::Globals::GlobalVariableString;

// A headless engine over tests/data/ui/scenes, one object built per frame so loads take frames,
// with the task scheduler and the global events stepped as the game steps them.
class SceneModulesTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the global variables and the location module
    // already exist here. The order inside matters: the engine before its hooks, the rows before
    // the lookup made from them, and the city load last, because it needs all of these.
    SceneModulesTest() {
        hm::engine::EngineOptions options;
        options.assetsDir = std::string(HM_TEST_DATA_DIR) + "/ui";
        engine = std::make_unique<hm::engine::Engine>(std::move(options), std::make_unique<hm::engine::HeadlessBackend>());
        engine->Components().Register<ChestUnlockingControl>(ChestUnlockingControl::kTypeName);
        // Spreading a load over frames is what lets the progress test see values between start and
        // end.
        engine->Scenes().SetObjectsPerFrame(1);
        // The callback reads the engine through this, so the destructor has to drop the hooks
        // before it destroys the engine.
        hooks.push_back(engine->Loop().AddHook(hm::engine::FramePhase::Update, 100, "tasks", [this] {
            const hm::engine::Time& time = engine->GetTime();
            hm::tasks::Scheduler::Update({time.FrameCount(), time.DeltaTime(), time.UnscaledDeltaTime(),
                                          time.TimeSinceStart(), time.UnscaledTime()});
        }));
        hooks.push_back(engine->Loop().AddHook(hm::engine::FramePhase::Update, 200, "ecs", [this] {
            hm::ecs::Runner::Update(engine->GetTime().DeltaTime());
        }));
        // Global events are batched and handed out here, at the end of a frame. A test that
        // expects a change in loadedEvents must therefore run a frame after the event was raised.
        hooks.push_back(engine->Loop().AddHook(hm::engine::FramePhase::EndOfFrame, 0, "globals",
                                               [] { Skerrow::Globals::GlobalsUpdater::ProcessFrameEnd(); }));
        // Three shapes of row: several scenes for picking by level, a single scene, and an empty
        // list for the refusal. Each has its own index variable, so a test can tell which row was
        // moved.
        AddLocation("Location", {"Town_A", "Town_B", "Town_C"}, campaignIndex);
        AddLocation("Halloween", {"Town_Event"}, eventIndex);
        AddLocation("Broken", {}, brokenIndex);
        // The lookup maps the strings that the location variable may hold to the row entities. A
        // key that is not added here, such as "Nowhere", makes the load fail.
        auto lookup = std::make_shared<Skerrow::KeyToEntityDictionary>();
        for (const auto& [key, entity] : rows) lookup->Add(key, entity);
        hm::ecs::World::Default().CreateEntity().Set(Skerrow::LookupComponent<LocationDefComponent>{lookup});
        // The batch size is added instead of one per callback, so two events raised in the same
        // frame would count as two and break the checks for exactly one.
        loadedSubscription = locationLoaded.Subscribe([this](const auto& batch) { loadedEvents += static_cast<int>(batch.size()); });
        RunFrames(1);
        Await(LoadCityAtStart());
    }
    // Hooks and subscriptions go first because they call back into this object. The shared
    // services are reset afterwards, while the global variables and modules are still alive, since
    // members are destroyed only after this body ends.
    ~SceneModulesTest() override {
        loadedSubscription.Dispose();
        hooks.clear();
        hm::tasks::Scheduler::ResetForTests();
        engine.reset();
        hm::ecs::World::ResetDefault();
        Skerrow::Globals::GlobalsUpdater::Reset();
        hm::reactive::ResetForTests();
    }

    void AddLocation(std::string key, std::vector<std::string> scenes, GlobalVariableInt& index) {
        hm::ecs::Entity entity = hm::ecs::World::Default().CreateEntity();
        // The key is copied here because it is moved into rows on the next line. The component
        // keeps a pointer to the index variable, which must outlive the entity; the destructor
        // resets the world before the variables go.
        entity.Set(LocationDefComponent{.key = key, .scenes = std::move(scenes), .currentIndex = &index});
        rows.emplace_back(std::move(key), entity);
    }
    // The empty callback means that no progress is reported, and false asks for one stage, without
    // the blank scene in between.
    hm::tasks::Task<> LoadCityAtStart() { return locations.LoadCity({}, false); }
    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) engine->RunFrame();
    }
    // Runs frames until the task ends (at most `limit`), then rethrows its failure.
    void Await(hm::tasks::Task<> task, int limit = 60) {
        // A task that is already complete costs no frame, so a test can count frames exactly after
        // this returns.
        for (int i = 0; i < limit && !task.IsCompleted(); ++i) engine->RunFrame();
        // A fatal assertion returns only from this helper, so the calling test goes on with its
        // next line. It also keeps Result from being asked of an unfinished task.
        ASSERT_TRUE(task.IsCompleted()) << "the load did not end";
        task.Result();
    }
    std::string ActiveScene() const { return engine->Scenes().GetActiveScene().Name(); }
    int Frame() const { return static_cast<int>(engine->GetTime().FrameCount()); }

    std::unique_ptr<hm::engine::Engine> engine;
    std::vector<hm::core::Connection> hooks;
    hm::core::ScopedLogCapture log;
    // The default names the campaign row, so battle loads follow campaignIndex until a test sets
    // another location.
    GlobalVariableString location{{.name = "LocationKey", .customKey = "", .defaultValue = "Location"}};
    GlobalVariableBool cityLoaded{{.name = "CityLoaded", .customKey = ""}};
    GlobalVariableBool levelLoaded{{.name = "LevelLoaded", .customKey = ""}};
    GlobalVariableBool levelRunning{{.name = "LevelRunning", .customKey = ""}};
    GlobalVariableInt campaignIndex{{.name = "LocationIndex", .customKey = ""}};
    GlobalVariableInt eventIndex{{.name = "HalloweenIndex", .customKey = ""}};
    GlobalVariableInt brokenIndex{{.name = "BrokenIndex", .customKey = ""}};
    ECS::Code::Locations::LocationLoadedEvent locationLoaded{"LocationLoadedEvent"};
    ECS::Code::Locations::LocationLoadedEvent::Subscription loadedSubscription;
    int loadedEvents = 0;
    std::vector<std::pair<std::string, hm::ecs::Entity>> rows;
    // The module holds pointers to the variables above. Being declared after them, it is built
    // later and destroyed earlier than they are.
    LocationModule locations{LocationModule::Setup{.location = &location,
                                                   .cityLoaded = &cityLoaded,
                                                   .levelLoaded = &levelLoaded,
                                                   .levelRunning = &levelRunning,
                                                   .locationLoadedEvent = &locationLoaded}};
};

// One call of the progress callback. The frame number is kept so that the gap between the two
// stages can be measured.
struct Report {
    int frame;
    float progress;
    std::string scene;  // the active scene when reported
};

TEST_F(SceneModulesTest, TwoStageLoadsReportTheBlankSceneAsTheFirstFifthAndWaitAFrameBetween) {
    std::vector<Report> reports;
    auto progress = [&](float p) { reports.push_back({Frame(), p, ActiveScene()}); };
    Await(locations.LoadCity(progress, true));
    ASSERT_FALSE(reports.empty());
    // Stage one: 0.2 x the blank scene's progress, ending at 0.2 once "Empty" is in place.
    size_t split = 0;
    while (split < reports.size() && reports[split].progress <= 0.2f + 1e-6f) ++split;
    // The split is the index of the first report above 0.2, with a small tolerance so that a
    // rounded 0.2 still belongs to stage one. More than one report must come before it, and at
    // least one after it, or the indexing below would run past the end.
    ASSERT_GT(split, 1u);
    ASSERT_LT(split, reports.size());
    EXPECT_FLOAT_EQ(reports[split - 1].progress, 0.2f);
    EXPECT_EQ(reports[split - 1].scene, "Empty");
    // Stage two starts a frame later, at 0.2 + 0.8 x the city's progress, rising to 1.
    EXPECT_EQ(reports[split].frame, reports[split - 1].frame + 1);
    // With the city half loaded, for example, stage two reports 0.2 + 0.8 x 0.5 = 0.6.
    for (size_t i = split; i < reports.size(); ++i) EXPECT_GE(reports[i].progress, 0.2f);
    for (size_t i = 1; i < reports.size(); ++i) EXPECT_GE(reports[i].progress, reports[i - 1].progress);
    EXPECT_FLOAT_EQ(reports.back().progress, 1.0f);
    EXPECT_EQ(ActiveScene(), "City_Standard");

    // In one stage the city's own progress is reported unchanged.
    reports.clear();
    Await(locations.LoadCity(progress, false));
    // If the 0.2 offset were still added, the first report could not lie below 0.2.
    EXPECT_LT(reports.front().progress, 0.2f);
    EXPECT_FLOAT_EQ(reports.back().progress, 1.0f);
    // Events arrive at a frame's end, so an event raised by one of the loads would be counted by
    // now.
    RunFrames(2);
    EXPECT_EQ(loadedEvents, 0) << "no city load raises the location event";
}

TEST_F(SceneModulesTest, TheBattleSceneIsTheRowsSceneAtItsLevelClampedToTheList) {
    struct Case {
        int index;
        const char* scene;
    };
    // The row has three scenes, so its valid levels are 0 to 2: 7 is held to 2 and gives "Town_C",
    // and -2 is held to 0 and gives "Town_A".
    for (const Case& c : {Case{0, "Town_A"}, Case{1, "Town_B"}, Case{7, "Town_C"}, Case{-2, "Town_A"}}) {
        campaignIndex.SetValue(c.index);
        Await(locations.LoadBattleLevel({}, false));
        EXPECT_EQ(ActiveScene(), c.scene) << "level " << c.index;
    }
}

TEST_F(SceneModulesTest, ABattleLoadClearsTheWorldFlagsAndRaisesTheLocationEventOnceAFrameLater) {
    // Set beforehand so that the clearing can be seen. The other flag is already true from the
    // city load in the constructor.
    levelLoaded.SetValue(true);
    ASSERT_TRUE(cityLoaded.Value());
    // The task is kept, not awaited, because both flags must be false as soon as the call returns,
    // before a single frame has run.
    hm::tasks::Task<> load = locations.LoadBattleLevel({}, true);
    EXPECT_FALSE(levelLoaded.Value());
    EXPECT_FALSE(cityLoaded.Value());
    Await(std::move(load));
    EXPECT_EQ(ActiveScene(), "Town_A");
    // Raised as the load ended, so the next frame's systems see it, and delivered at its end.
    EXPECT_EQ(loadedEvents, 0);
    EXPECT_EQ(locationLoaded.BatchedChanges().size(), 1u);
    RunFrames(1);
    EXPECT_EQ(loadedEvents, 1);
    RunFrames(3);
    EXPECT_EQ(loadedEvents, 1);

    EXPECT_FALSE(levelLoaded.Value()) << "the level start sets it once the town is generated";
    // The load leaves this flag false, so whoever finishes the level has to call this separately.
    locations.SetLevelLoaded();
    EXPECT_TRUE(levelLoaded.Value());

    levelRunning.SetValue(true);
    // Moved off the default so that the city load can be seen to put it back to "Location".
    location.SetValue("Halloween");
    Await(locations.LoadCity({}, false));
    EXPECT_EQ(location.Value(), "Location");
    EXPECT_TRUE(cityLoaded.Value());
    EXPECT_FALSE(levelRunning.Value());
    EXPECT_FALSE(levelLoaded.Value()) << "no town is loaded any more";
}

TEST_F(SceneModulesTest, ALocationWithoutScenesIsRefusedByNameAndTheCityStays) {
    location.SetValue("Broken");
    hm::tasks::Task<> load = locations.LoadBattleLevel({}, true);
    // Await is not used here because it would rethrow the failure before the message could be
    // checked.
    for (int i = 0; i < 5 && !load.IsCompleted(); ++i) RunFrames(1);
    ASSERT_TRUE(load.IsCompleted());
    try {
        load.Result();
        FAIL() << "loaded a location without scenes";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "Location 'Broken' has no scenes");
    }
    // The refusal comes before anything is changed: even with the two-stage load asked for,
    // neither the scene nor the city flag is touched.
    EXPECT_EQ(ActiveScene(), "City_Standard");
    EXPECT_TRUE(cityLoaded.Value());
    RunFrames(2);
    EXPECT_EQ(loadedEvents, 0);

    location.SetValue("Nowhere");
    hm::tasks::Task<> unknown = locations.LoadBattleLevel({}, false);
    RunFrames(1);
    ASSERT_TRUE(unknown.IsCompleted());
    EXPECT_THROW(unknown.Result(), std::exception);
    EXPECT_EQ(ActiveScene(), "City_Standard");
}

TEST_F(SceneModulesTest, IncrementingTheLocationMovesOnlyTheCurrentRowsLevel) {
    location.SetValue("Halloween");
    locations.IncrementCurrentLocation();
    // The event row has one scene, so level 1 is already past its list. The increment does not
    // clamp; the load does that when it picks a scene.
    EXPECT_EQ(eventIndex.Value(), 1);
    EXPECT_EQ(campaignIndex.Value(), 0);
    location.SetValue("Location");
    locations.IncrementCurrentLocation();
    locations.IncrementCurrentLocation();
    EXPECT_EQ(campaignIndex.Value(), 2);
    EXPECT_EQ(eventIndex.Value(), 1);
}

// ---- The chest scene ----

class ChestSceneTest : public SceneModulesTest {
protected:
    // A new module has played nothing yet, so its cleanup does nothing until a play has run.
    DropMenuModule Chests(std::string scene) { return DropMenuModule(DropMenuModule::Setup{.chestScene = std::move(scene)}); }
};

TEST_F(ChestSceneTest, PlayShowsTheChestOverTheWorldAndCleanupRestoresIt) {
    DropMenuModule menu = Chests("ChestOpening");
    Await(menu.PlayChestAnimationScene("Iron_Chest"));
    EXPECT_EQ(ActiveScene(), "ChestOpening");
    EXPECT_NE(engine->Scenes().GetSceneByName("City_Standard"), nullptr) << "the world stays below";
    // The control belongs to the chest scene, so it is used only before the cleanup that removes
    // that scene.
    ChestUnlockingControl* control = menu.ChestControl();
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(control->ChestCamera()->ActiveSelf());
    // With true, the search also returns inactive objects, which the check of the hidden chest
    // below relies on.
    EXPECT_TRUE(engine->Scenes().Find("Iron Chest", true)->ActiveSelf());
    EXPECT_FALSE(engine->Scenes().Find("Wood Chest", true)->ActiveSelf()) << "hidden when the control started";

    Await(menu.CleanupChestAnimationScene());
    EXPECT_EQ(ActiveScene(), "City_Standard");
    EXPECT_EQ(engine->Scenes().GetSceneByName("ChestOpening"), nullptr);
    EXPECT_EQ(log->Count(hm::core::LogLevel::Error), 0u);

    // A second cleanup has nothing left to do.
    Await(menu.CleanupChestAnimationScene());
    EXPECT_EQ(ActiveScene(), "City_Standard");
}

TEST_F(ChestSceneTest, AChestSceneWithoutItsControlIsReportedAndStillCleanedUp) {
    DropMenuModule menu = Chests("ChestWithoutControl");
    Await(menu.CleanupChestAnimationScene());  // nothing played: nothing happens
    EXPECT_EQ(ActiveScene(), "City_Standard");

    Await(menu.PlayChestAnimationScene("Wood_Chest"));
    // The missing control is logged, not thrown: Await would have passed an exception on to the
    // test.
    EXPECT_EQ(log->Count(hm::core::LogLevel::Error), 1u);
    EXPECT_TRUE(log->Contains(DropMenuModule::kNoControlError));
    EXPECT_EQ(ActiveScene(), "ChestWithoutControl") << "loaded and active all the same";
    // Cleanup depends on the scene having been loaded, not on a control having been found in it.
    Await(menu.CleanupChestAnimationScene());
    EXPECT_EQ(ActiveScene(), "City_Standard");
    EXPECT_EQ(engine->Scenes().GetSceneByName("ChestWithoutControl"), nullptr);
}

TEST_F(ChestSceneTest, AnUnknownChestKeyRevealsNothingUntilCleanup) {
    DropMenuModule menu = Chests("ChestOpening");
    Await(menu.PlayChestAnimationScene("Gold_Chest"));
    EXPECT_TRUE(log->Contains("[ChestUnlockingControl] Chest Gold_Chest not found"));
    EXPECT_EQ(ActiveScene(), "ChestOpening");
    // Here the control exists, so it can be asked for its camera, which stays off because no chest
    // matched the key.
    EXPECT_FALSE(menu.ChestControl()->ChestCamera()->ActiveSelf());
    Await(menu.CleanupChestAnimationScene());
    EXPECT_EQ(ActiveScene(), "City_Standard");
}

}  // namespace
}  // namespace BWK::Hollowmere::UI::Code
