// The city's constructions on the map: dealing the visible constructions to the slots, placing
// them from their templates with their anchors, a tap that opens a construction's panel, the
// locked look, the badge, and the end of the city.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "battle/BattleComponents.h"
#include "battle/field/constructions/ConstructionSpawnSystems.h"
#include "foundation/pools/SceneObjectPool.h"
#include "platform/ecs/SystemsGroup.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessBackend.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/engine/scene/Transform.h"
#include "tests/meta/economy/ConstructionTestKit.h"

namespace BWK::Hollowmere::ECS::Code::Construction {
namespace {

using hm::engine::SceneObject;
namespace G = Skerrow::Globals;

// Runs the construction systems in the default world on a headless engine. Slots() must come
// before Start(), because the systems deal the constructions to the slots in their first step.
// After that, tests queue spawn requests or change the level and the models, step, and read the
// outcome from the spawner, the selector and the list of active keys.
class ConstructionSpawnTest : public testing::ConstructionTest {
protected:
    void SetUp() override {
        ConstructionTest::SetUp();
        engine = std::make_unique<hm::engine::Engine>(hm::engine::EngineOptions{.assetsDir = HM_ASSETS_DIR},
                                                      std::make_unique<hm::engine::HeadlessBackend>(1.0f / 60.0f));
        // Registered before any template is placed, since the building and info documents below
        // name battle components by type.
        Simulation::RegisterBattleComponents(engine->Components());
        hm::engine::Assets& assets = engine->GetAssets();
        // The two materials differ only in color, so a test can tell the locked look from the open
        // one by reading a color.
        assets.AddDocument("test/Locked", {{"kind", "material"}, {"color", {0.4, 0.4, 0.4}}});
        assets.AddDocument("test/Open", {{"kind", "material"}, {"color", {0.8, 0.6, 0.3}}});
        // The renderer on the root and the one on the roof make two per building, which the test
        // of the locked look counts.
        const nlohmann::json building = {
            {"kind", "template"},
            {"name", "Building"},
            {"components",
             {{{"type", "Renderer"}, {"shape", "box"}, {"size", {2, 2}}, {"height", 2}},
              {{"type", "BoxCollider"}, {"size", {2, 2, 2}}},
              {{"type", "ColliderButton"}},
              {{"type", "ConstructionProvider"}, {"lockMaterial", "test/Locked"}, {"unlockMaterial", "test/Open"}}}},
            {"children", {{{"name", "Roof"}, {"components", {{{"type", "Renderer"}, {"shape", "box"}}}}}}}};
        assets.AddDocument("test/Building", building);
        // Has a name anchor at height 3 and a lock anchor at height 2 but no progress anchor, so
        // both found and absent anchors can be tested.
        assets.AddDocument("test/Info",
                           {{"kind", "template"},
                            {"name", "Info"},
                            {"components", {{{"type", "ConstructionInfo"}, {"nameTransform", "Name"}, {"lockTransform", "Lock"}}}},
                            {"children", {{{"name", "Name"}, {"position", {0, 3, 0}}}, {{"name", "Lock"}, {"position", {0, 2, 0}}}}}});
        context.ReadFields(*std::make_unique<hm::engine::AssetReader>(
            "contexts/Test", nlohmann::json{{"infoPrefab", "test/Info"}, {"notificationPrefab", ""}}, nullptr));
    }
    void TearDown() override {
        // The systems end while the engine lives (they take their root along), the providers'
        // entities while the world does.
        if (group) hm::ecs::World::Default().RemoveSystemsGroup(*group);
        // The pool and the default world are reached statically, not through the fixture, so
        // whatever a test left in them would carry over to the next one.
        Velloran::Pools::SceneObjectPool::ResetForTests();
        engine.reset();
        hm::ecs::World::ResetDefault();
        ConstructionTest::TearDown();
    }

    // Rows A, B, C visible with the test template, Hidden not visible, Bare without a template.
    ConstructionsModel& Rows() {
        std::vector<ConstructionDef> rows;
        // Hidden stands between visible rows, so skipping it must close the gap: B follows A
        // directly.
        for (const char* key : {"A", "Hidden", "B", "C", "Bare"}) {
            ConstructionDef row = Row(key, {"60"});
            row.constructionPrefab = std::string(key) == "Bare" ? "" : "test/Building";
            row.baseVisible = std::string(key) != "Hidden";
            rows.push_back(row);
        }
        return BuildConstructions(rows);
    }
    // A slot group at `at` with `extra` more slots, 2 units apart along x.
    SceneObject& Slots(const std::string& name, glm::vec3 at, int extra) {
        SceneObject& group = engine->Scenes().CreateObject(name);
        group.GetTransform().SetPosition(at);
        for (int i = 0; i < extra; ++i) {
            SceneObject& slot = engine->Scenes().CreateObject(name + " " + std::to_string(i), &group.GetTransform());
            slot.GetTransform().SetLocalPosition({2.0f * static_cast<float>(i + 1), 0.0f, 0.0f});
        }
        group.AddComponent<ConstructionSpawnPointsProvider>();
        return group;
    }
    // The system that deals the slots raises the requests and the spawn system answers them. The
    // lock and notification systems then work on what has been placed, so they are added after it.
    void Start(ConstructionsModel& constructions) {
        group = &hm::ecs::World::Default().AddSystemsGroup(210);
        group->Add<ConstructionSpawnPointUseSystem>(ConstructionSpawnPointUseSystem::Setup{&constructions, &spawnRequested});
        // The group owns the systems; spawner and selector are plain pointers that must not be
        // used after TearDown has removed the group.
        spawner = group->Add<ConstructionSpawnSystem>(ConstructionSpawnSystem::Setup{
                                                         .constructions = &constructions,
                                                         .constructionSpawnRequestedEvent = &spawnRequested,
                                                         .activeConstructionKeys = &activeKeys,
                                                         .constructionContext = &context})
                      .get();
        selector = group->Add<ConstructionSelectSystem>().get();
        group->Add<ConstructionLockSystem>(&constructions);
        group->Add<ConstructionNotificationSystem>(&constructions);
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            hm::ecs::World::Default().Update(1.0f / 60.0f);
            Frame();
        }
    }
    const ConstructionComponent& Placed(const std::string& key) { return spawner->Constructions().at(key); }
    // Goes through the collider, which sits on the root of the placed building.
    SceneObject& PlacedObject(const std::string& key) { return Placed(key).collider->GetSceneObject(); }

    std::unique_ptr<hm::engine::Engine> engine;
    ConstructionContext context;
    // The systems keep the addresses of the context, this event and the key list, so all of them
    // must last until the group is removed.
    ConstructionSpawnRequestedEvent spawnRequested{"ConstructionSpawnRequestedEvent"};
    G::GlobalVariableListString activeKeys{{.name = "ActiveConstructionKeys", .customKey = "", .defaultValue = {}}};
    hm::ecs::SystemsGroup* group = nullptr;
    ConstructionSpawnSystem* spawner = nullptr;
    ConstructionSelectSystem* selector = nullptr;
};

TEST_F(ConstructionSpawnTest, TheVisibleConstructionsAreDealtGroupBySlotInTableOrder) {
    Slots("First", {0, 0, 0}, 1);   // two slots: its own and one below
    Slots("Second", {10, 0, 0}, 1);
    Start(Rows());
    Step();  // the systems start and deal; the requests are read the frame after
    ASSERT_TRUE(spawnRequested.IsPublished());
    std::vector<std::string> keys;
    for (const auto& request : spawnRequested.BatchedChanges()) keys.push_back(request.constructionType);
    // Hidden gets no slot, but Bare does: dealing looks at visibility only, and the absent
    // template matters first at placement.
    EXPECT_EQ(keys, (std::vector<std::string>{"A", "B", "C", "Bare"}));
    // The first group's two slots go to A and B, so the third request starts the second group at x
    // = 10 and the fourth takes the slot beside it.
    EXPECT_EQ(spawnRequested.BatchedChanges()[2].spawnPoint, glm::vec3(10, 0, 0));
    EXPECT_EQ(spawnRequested.BatchedChanges()[3].spawnPoint, glm::vec3(12, 0, 0));

    Step();
    EXPECT_EQ(activeKeys.Value(), (std::vector<std::string>{"A", "B", "C"})) << "Bare has no template";
    SceneObject& a = PlacedObject("A");
    EXPECT_EQ(a.GetTransform().Parent()->GetSceneObject().Name(), ConstructionSpawnSystem::kRootName);
    EXPECT_EQ(a.GetTransform().Position(), glm::vec3(0, 0, 0));
    EXPECT_EQ(PlacedObject("C").GetTransform().Position(), glm::vec3(10, 0, 0));
    // The slot of B at x = 2 plus the name anchor's height of 3.
    EXPECT_EQ(spawner->GetNamePosition("B"), glm::vec3(2, 3, 0));
    EXPECT_EQ(spawner->GetLockPosition("B"), glm::vec3(2, 2, 0));
    EXPECT_EQ(spawner->GetProgressPosition("B"), glm::vec3(0)) << "no progress anchor in this info template";
    // An unknown key answers with zero or false instead of failing, so callers need not check
    // first whether a construction is placed.
    EXPECT_EQ(spawner->GetBuildButtonPosition("Nowhere"), glm::vec3(0));
    EXPECT_FALSE(spawner->GetNotify("Nowhere"));

    // A second request for a placed key adds an object but the first placement stays the key's.
    spawnRequested.NextFrame({.constructionType = "A", .spawnPoint = {30, 0, 0}, .rotation = glm::quat(1, 0, 0, 0)});
    Step(2);
    // The list gains an entry for each placed object, not for each key: A, B, C and A again make
    // four.
    EXPECT_EQ(activeKeys.Value().size(), 4u);
    EXPECT_EQ(PlacedObject("A").GetTransform().Position(), glm::vec3(0, 0, 0));
}

TEST_F(ConstructionSpawnTest, AHiddenRowHidesItsSlotAndABrokenRequestLeavesTheOthersPlaced) {
    ConstructionsModel& constructions = Rows();
    // More slots than constructions is allowed; the two left over stay empty and add no keys.
    Slots("Many", {0, 0, 0}, 5);  // six slots for four keys
    Start(constructions);
    Step(2);
    EXPECT_EQ(activeKeys.Value(), (std::vector<std::string>{"A", "B", "C"}));
    SceneObject& slot = engine->Scenes().CreateObject("Lone Slot");
    // Cleared so that the error count below covers just the three requests that follow.
    log.Sink().Clear();
    // The broken request goes first, so the other two show that its failure does not end the
    // batch.
    spawnRequested.NextFrame({.constructionType = "Unknown", .spawnPoint = {}});
    spawnRequested.NextFrame({.constructionType = "Hidden", .spawnPoint = {}, .spawnPointObject = &slot});
    spawnRequested.NextFrame({.constructionType = "B", .spawnPoint = {20, 0, 0}});
    Step(2);
    EXPECT_FALSE(slot.ActiveSelf());
    // A, B, C and the second B. Neither the unknown nor the hidden construction adds a key.
    EXPECT_EQ(activeKeys.Value().size(), 4u) << "the request after the broken one is placed";
    // One error for three requests, so a hidden construction is treated as a normal case and not
    // logged as a failure.
    EXPECT_EQ(log->Count(hm::core::LogLevel::Error), 1u);
    EXPECT_TRUE(log->ContainsFragment("[ConstructionSpawnSystem] Construction 'Unknown' was not placed: "));
}

TEST_F(ConstructionSpawnTest, AReleaseUnder32PixelsFromThePressOpensThePanel) {
    // A single slot is enough, since A is first in the table and takes it.
    Slots("Slots", {0, 0, 0}, 0);
    Start(Rows());
    Step(2);
    std::vector<std::string> selected;
    selector->SelectConstruction = [&selected](const std::string& key) { selected.push_back(key); };
    auto* button = PlacedObject("A").GetComponent<Simulation::ColliderButton>();
    ASSERT_NE(button, nullptr);
    struct Case {
        const char* name;
        glm::vec3 release;
        bool pressRejected, releaseRejected;
        bool opens;
    };
    // Distances are compared squared: 31 pixels give 961, below 1024, while 32 give exactly 1024
    // and no longer count as a tap.
    const Case cases[] = {{"31 px", {131, 200, 0}, false, false, true},
                          {"32 px (1024 squared)", {132, 200, 0}, false, false, false},
                          {"a press over a widget", {100, 200, 0}, true, false, false},
                          {"a release over a widget", {100, 200, 0}, false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        selected.clear();
        button->Press({100, 200, 0}, c.pressRejected);
        button->Release(c.release, c.releaseRejected);
        // The selection is read after a step because the system picks up the tap in its update.
        Step();
        EXPECT_EQ(selected, c.opens ? std::vector<std::string>{"A"} : std::vector<std::string>{});
        // A second frame without input shows that the tap has been used up.
        Step();
        EXPECT_EQ(selected.size(), c.opens ? 1u : 0u) << "once per tap";
    }
}

TEST_F(ConstructionSpawnTest, ALevelLockedUnbuiltConstructionLooksLockedUntilItsFirstRank) {
    ConstructionsModel& constructions = Rows();
    Slots("Slots", {0, 0, 0}, 0);
    Start(constructions);
    Step(3);
    const auto renderers = Placed("A").renderers;
    ASSERT_EQ(renderers.size(), 2u) << "the building and its roof";
    // Looks at the second renderer, so the locked look has to reach the child objects as well. The
    // material is fetched anew on each call because locking swaps it.
    const auto color = [&] { return renderers[1]->SharedMaterial()->Color(); };
    EXPECT_EQ(color(), glm::vec4(0.8f, 0.6f, 0.3f, 1.0f)) << "level 1 opens rank 1";

    levelIndex.SetValue(-1);  // below the first level: locked
    Step();
    EXPECT_EQ(color(), glm::vec4(0.4f, 0.4f, 0.4f, 1.0f));
    // Sets the rank directly, without a construction running. The level is still below the first,
    // so the rank alone must bring the open look back.
    constructions.Get("A").RankVariableUnsafe().SetValue(1);  // built, even if the next rank is locked
    Step();
    EXPECT_EQ(color(), glm::vec4(0.8f, 0.6f, 0.3f, 1.0f));
}

TEST_F(ConstructionSpawnTest, TheBadgeShowsWhatCanBeginAndNothingWhileBuilding) {
    ConstructionsModel& constructions = Rows();
    Slots("Slots", {0, 0, 0}, 2);
    Start(constructions);
    Step(3);
    EXPECT_TRUE(spawner->GetNotify("A")) << "free and open at level 1";
    // Begun on the model itself; the badge has to follow from the model's state at the next step.
    constructions.Get("A").BeginConstruction();
    Step();
    EXPECT_FALSE(spawner->GetNotify("A")) << "building, nothing to buy";
    // The construction running on A does not take the badge from B.
    EXPECT_TRUE(spawner->GetNotify("B"));
    // B has not been started, so the level alone has to remove its badge.
    levelIndex.SetValue(-1);
    Step();
    EXPECT_FALSE(spawner->GetNotify("B")) << "locked by level";
}

TEST_F(ConstructionSpawnTest, EndingTheCityRemovesEveryConstructionAndTheKeys) {
    Slots("Slots", {0, 0, 0}, 2);
    Start(Rows());
    Step(2);
    // Fetched before the end of the city, so the same object can be examined afterwards.
    SceneObject* root = spawner->Root();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetScene(), &engine->Scenes().PersistentScene()) << "it outlives scene loads";
    spawner->Dispose();
    // Destruction is only requested at this point, so the object can still be read in this frame.
    EXPECT_TRUE(root->IsDestroyRequested());
    EXPECT_TRUE(activeKeys.Value().empty());
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::Construction
