// Scene-placed units: each spawn point asks once for its unit when the level loads, with what the
// point carries; saved records replace or drop what a point spawns; the town's markers and its
// graveyard are found as spawn points and anchors.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "battle/BattleComponents.h"
#include "battle/field/spawn/UnitSpawnPointUseSystem.h"
#include "battle/field/spawn/UnitSpawnPoints.h"
#include "foundation/globals/GlobalsUpdater.h"
#include "platform/core/Log.h"
#include "platform/ecs/SystemsGroup.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessBackend.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/engine/scene/Transform.h"

namespace BWK::Hollowmere::ECS::Code::UnitSpawn {
namespace {

using hm::engine::SceneObject;
using Args = Simulation::Events::UnitSpawnRequestedEventArgs;

class UnitSpawnPointTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = std::make_unique<hm::engine::Engine>(hm::engine::EngineOptions{.assetsDir = HM_ASSETS_DIR},
                                                      std::make_unique<hm::engine::HeadlessBackend>(1.0f / 60.0f));
        // Must come before a template is instantiated, so that the component types it names can be
        // resolved.
        Simulation::RegisterBattleComponents(engine->Components());
    }
    // The group goes first, as its system holds the address of the event in this fixture. The
    // engine goes before the world is reset, because destroying scene objects also removes their
    // entities from the default world. The reset gives the next test an empty one.
    void TearDown() override {
        if (group) hm::ecs::World::Default().RemoveSystemsGroup(*group);
        engine.reset();
        hm::ecs::World::ResetDefault();
    }
    // The object is placed before the component is added. Each point is turned 90 degrees about
    // the vertical, so a rotation that was passed on can be told from one left at identity.
    SceneObject& Point(const std::string& name, glm::vec3 at, UnitSpawnPointComponent point) {
        SceneObject& object = engine->Scenes().CreateObject(name);
        object.GetTransform().SetPosition(at);
        object.GetTransform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
        CreateUnitSpawnPoint(object, std::move(point));
        return object;
    }
    // The system joins the default world, where the points' entities live. The group is remembered
    // so that TearDown can take it out again.
    UnitSpawnPointUseSystem& Start() {
        group = &hm::ecs::World::Default().AddSystemsGroup(300);
        return *group->Add<UnitSpawnPointUseSystem>(UnitSpawnPointUseSystem::Setup{&requested});
    }
    // The order matters: the update raises the requests, and the frame end moves them into the
    // batch the tests read. Without the second call nothing would ever be published.
    void Step() {
        hm::ecs::World::Default().Update(1.0f / 60.0f);
        Skerrow::Globals::GlobalsUpdater::ProcessFrameEnd();
    }
    // Returns the first request for the type, or null if there is none, so points in one test need
    // different unit types. The pointer leads into the event's batch and must not be used after
    // the next Step.
    const Args* Request(const std::string& unitType) const {
        for (const Args& request : requested.BatchedChanges())
            if (request.unitType == unitType) return &request;
        return nullptr;
    }

    std::unique_ptr<hm::engine::Engine> engine;
    Simulation::Events::UnitSpawnRequestedEvent requested;
    hm::ecs::SystemsGroup* group = nullptr;
};

TEST_F(UnitSpawnPointTest, EachPointAsksOnceForItsUnitAsPlaced) {
    Point("Guard", {4, 0, 2}, {.unitType = "Police", .fixedRotation = true, .featureCount = 2});
    auto listened = std::make_shared<Simulation::PersistentEvent>();
    // The listener does nothing; its presence is what counts. An event without listeners is passed
    // on as null, as the guard shows.
    listened->AddPersistentListener([] {});
    Point("Farmer", {-3, 0, 1}, {.unitDestroyEvent = listened});
    Start();
    Step();  // raised during this frame, read during the next
    ASSERT_EQ(requested.BatchedChanges().size(), 2u);
    const Args* guard = Request("Police");
    ASSERT_NE(guard, nullptr);
    EXPECT_EQ(guard->spawnType, Args::SpawnType::LevelLoad);
    EXPECT_EQ(guard->spawnPoint, glm::vec3(4, 0, 2));
    ASSERT_TRUE(guard->rotation.has_value()) << "fixed rotation";
    EXPECT_NEAR(glm::angle(*guard->rotation), glm::radians(90.0f), 1e-4f);
    EXPECT_EQ(guard->featureCountOverride, 2);
    EXPECT_EQ(guard->destroyEvent, nullptr) << "no listener in the scene: no event";
    // The points name no guid, so one is made for each: 32 characters without hyphens, and
    // different for the two points.
    EXPECT_EQ(guard->persistentGuid.size(), 32u);
    EXPECT_EQ(guard->persistentGuid.find('-'), std::string::npos);
    EXPECT_FALSE(guard->healthOverride.has_value());

    const Args* farmer = Request(UnitSpawnPointComponent::kDefaultUnitType);
    ASSERT_NE(farmer, nullptr);
    EXPECT_FALSE(farmer->rotation.has_value()) << "the spawner turns it";
    EXPECT_FALSE(farmer->featureCountOverride.has_value()) << "0: the unit's own charges";
    // The same shared event, not a copy, so listeners added in the scene hear of the unit's end.
    EXPECT_EQ(farmer->destroyEvent, listened);
    EXPECT_NE(farmer->persistentGuid, guard->persistentGuid);

    // The first of these frames clears the old batch, and a point that asked in every frame would
    // still have a request published after the second.
    Step();
    Step();
    EXPECT_FALSE(requested.IsPublished()) << "a used point never asks again";
}

TEST_F(UnitSpawnPointTest, SavedRecordsReplaceOrDropWhatAPointSpawns) {
    int died = 0;
    auto onDestroyed = std::make_shared<Simulation::PersistentEvent>();
    onDestroyed->AddPersistentListener([&died] { ++died; });
    Point("Dead", {0, 0, 0}, {.unitType = "Police", .unitDestroyEvent = onDestroyed, .persistentGuid = "dead"});
    Point("Moved", {0, 0, 0}, {.unitType = "Soldier", .persistentGuid = "moved"});
    Point("Changed", {1, 0, 1}, {.unitType = "Civilian", .persistentGuid = "changed"});
    UnitSpawnPointUseSystem& system = Start();
    const glm::quat turned = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0));
    // Set after the system exists but before the first Step, since that is when the points are
    // used. The map's keys are the points' guids. "dead" is left out, which marks its unit as
    // gone, and the record for "changed" names another unit type than its point.
    system.SetPersistentRequests(
        {{"moved", {.unitType = "Soldier", .guid = "moved", .hasGuid = true, .position = {7, 0, 3}, .rotation = turned,
                    .health = 12.5f, .featureCount = 0}},
         {"changed", {.unitType = "Police", .guid = "changed", .hasGuid = true, .position = {9, 0, 9}}}});
    hm::core::ScopedLogCapture log(hm::core::LogLevel::Error);
    Step();
    EXPECT_EQ(died, 1) << "a point without a saved unit reports its unit as gone";
    // Only the mismatch is logged. A point whose unit is missing from the records is a normal
    // outcome and stays silent.
    ASSERT_EQ(log->Records().size(), 1u);
    EXPECT_NE(log->Records()[0].message.find("SpawnUnit unitType mismatch"), std::string::npos);
    ASSERT_EQ(requested.BatchedChanges().size(), 2u);
    // Rules out two mistakes at once: the dead point asking for its unit, and the mismatched
    // record's type replacing the point's own.
    EXPECT_EQ(Request("Police"), nullptr);
    const Args* moved = Request("Soldier");
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->spawnPoint, glm::vec3(7, 0, 3));
    // The saved rotation is passed on although the point does not ask for a fixed one; without a
    // record, such a point sends no rotation at all.
    EXPECT_EQ(moved->rotation, turned);
    EXPECT_EQ(moved->healthOverride, 12.5f);
    // On a point, 0 means no override, but in a record it means that all charges are spent, so it
    // has to arrive as a value.
    EXPECT_EQ(moved->featureCountOverride, 0) << "a saved 0 is kept";
    const Args* changed = Request("Civilian");
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(changed->spawnPoint, glm::vec3(1, 0, 1)) << "a record of another unit is ignored";
    EXPECT_FALSE(changed->healthOverride.has_value());
}

TEST_F(UnitSpawnPointTest, TheTownsMarkersAndGraveyardAreFound) {
    const auto graveyard = engine->GetAssets().Load<hm::engine::SceneTemplate>("location/Graveyard");
    SceneObject& yard = engine->Scenes().Instantiate(*graveyard);
    // A template made in memory with a single marker component, so the test depends on no asset
    // for the unit type it looks for.
    engine->GetAssets().AddDocument(
        "test/Watch", {{"kind", "template"},
                       {"name", "Watch"},
                       {"components", {{{"type", "LocationGeneratorSpawnPoint"}, {"unitType", "Police"}}}}});
    engine->Scenes().Instantiate(*engine->GetAssets().Load<hm::engine::SceneTemplate>("test/Watch"),
                                 glm::vec3(5, 0, -5), glm::quat(1, 0, 0, 0));
    Start();
    Step();
    const Args* watch = Request("Police");
    ASSERT_NE(watch, nullptr) << "a marker with a unit type is a spawn point";
    EXPECT_EQ(watch->spawnPoint, glm::vec3(5, 0, -5));

    // The filter is live: the same object, built once here, is asked again after the graveyard is
    // destroyed.
    hm::ecs::Filter& yards = hm::ecs::World::Default().With<GraveyardSpawnPointComponent>().Build();
    ASSERT_EQ(yards.Count(), 1u);
    const auto& anchors = yards.First().Get<GraveyardSpawnPointComponent>();
    // Fatal, because the next line follows the pointer.
    ASSERT_NE(anchors.zombieSpawnPoint.Get(), nullptr);
    EXPECT_EQ(anchors.zombieSpawnPoint->Name(), "Graveyard Spawn Point");
    EXPECT_EQ(anchors.boneCollectorSpawnPoint->Name(), "Bone Collector Spawn Point");
    EXPECT_EQ(anchors.megaKnightSpawnPoint->Name(), "Champion Spawn Point");
    // Destroyed at once, so no frame has to pass before the filter is empty. The anchors reference
    // above is dead from here on.
    engine->Scenes().DestroyImmediate(yard);
    EXPECT_TRUE(yards.IsEmpty()) << "the anchors go with the graveyard";
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::UnitSpawn
