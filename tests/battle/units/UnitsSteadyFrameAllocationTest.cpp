// A steady battle frame allocates nothing: once the units stand on the field, the unit systems,
// the spatial grid and its jobs, the physics steps and the frame-end event delivery run without a
// single operator new, on any thread. This file replaces the global allocation functions of the
// battle test program with counting ones (tests/support/AllocationCounter.h).
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include "battle/units/components/QuadrantEntityComponent.h"
#include "battle/units/components/TransformComponent.h"
#include "battle/units/components/UnitComponent.h"
#include "battle/units/components/UnitHealthComponents.h"
#include "battle/units/grid/QuadrantSystem.h"
#include "battle/units/grid/FlowFieldTarget.h"
#include "meta/models/units/UnitsModel.h"
#include "platform/engine/Engine.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/engine/scene/Transform.h"
#include "platform/jobs/JobScheduler.h"
#include "tests/battle/support/BattleBench.h"
#include "tests/battle/support/BuffFrame.h"
#include "tests/battle/support/CombatFrame.h"
#include "tests/battle/support/FieldFrame.h"
#include "tests/battle/support/ScaleBattle.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Testing {
namespace {

using namespace Components;

TEST(UnitsSteadyFrame, AFrameOfStandingAndWalkingUnitsAllocatesNothing) {
    BattleBench bench({.systems = BattleBench::CoreSystems()});
    const std::vector<std::string>& keys = bench.UnitTypes().Keys();
    std::vector<BattleBench::SpawnArgs> requests;
    for (int i = 0; i < 400; ++i)
        requests.push_back({.unitType = keys[static_cast<size_t>(i) % keys.size()],
                            .spawnPoint = {static_cast<float>(i % 20) * 3.0f - 30.0f, 0.0f,
                                           static_cast<float>(i / 20) * 3.0f - 30.0f}});
    const std::vector<EntityID> ids = bench.PlaceMany(requests);
    ASSERT_EQ(ids.size(), requests.size());
    // Every other unit walks and turns, with a buff on its parameters.
    for (size_t i = 0; i < ids.size(); i += 2) {
        TransformComponent& transform = bench.Get<TransformComponent>(ids[i]);
        transform.velocity = {0.3f, 0.0f, -0.2f};
        transform.rotation = hm::engine::QuatFromEuler({0.0f, 120.0f, 0.0f});
        bench.Get<UnitComponent>(ids[i]).buffParametersMultiplier.speedPercent = 25;
    }
    bench.Step(30);  // spawn events delivered, bodies settled, buffers at their steady size

    const long long before = hm::test::Allocations();
    bench.Step(30);
    const long long allocations = hm::test::Allocations() - before;
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(bench.UnitCount(), ids.size());
    EXPECT_GT(bench.Get<TransformComponent>(ids[0]).position.x, requests[0].spawnPoint.x + 0.1f) << "the frames ran";
}

// The whole unit scene (state systems, patrol, both machines, movement on eight worker threads):
// zombies searching their way across the field, police patrolling and standing in turn. (While
// a fight spreads, the framework's storage of a state combination grows each time more units
// share it than ever before; that settles once every combination has held its largest crowd.)
TEST(UnitsSteadyFrame, AFrameOfTheWholeUnitSceneAllocatesNothing) {
    hm::jobs::ScopedThreadCount threads(8);
    BattleBench bench;
    std::vector<BattleBench::SpawnArgs> requests;
    for (int i = 0; i < 600; ++i) {
        const bool zombie = i % 2 == 0;
        requests.push_back({.unitType = zombie ? "Zombie" : "Police",
                            .spawnPoint = {static_cast<float>((i / 2) % 15) * 1.5f + (zombie ? -70.0f : 45.0f), 0.0f,
                                           static_cast<float>((i / 2) / 15) * 1.5f - 15.0f}});
    }
    const std::vector<EntityID> ids = bench.PlaceMany(requests);
    ASSERT_EQ(ids.size(), requests.size());
    bench.Step(240);  // spawned, searching, a patrol cycle run, buffers at their steady size

    const long long before = hm::test::Allocations();
    bench.Step(30);
    const long long allocations = hm::test::Allocations() - before;
    EXPECT_EQ(allocations, 0);
    EXPECT_GT(glm::length(bench.Get<TransformComponent>(ids[0]).velocity), 0.1f) << "the zombies walk";
}

// The grid at 1,000 units on eight worker threads, with walls, a special field that some units
// follow, and range queries after every grid step.
TEST(UnitsSteadyFrame, AGridStepWithRangeQueriesAndSpecialFieldsAllocatesNothing) {
    hm::jobs::ScopedThreadCount threads(8);
    auto probe = std::make_shared<FrameProbe>();
    std::vector<BattleBench::SystemFactory> systems = BattleBench::CoreSystems();
    systems.insert(systems.begin() + BattleBench::kAfterGrid, [probe](BattleBench&) { return probe; });
    BattleBench bench({.systems = systems});
    bench.AddWall({5.0f, 0.0f, 0.0f}, {2.0f, 3.0f, 30.0f});
    hm::engine::SceneObject& point = bench.GetEngine().Scenes().CreateObject("PatrolPoint");
    point.GetTransform().SetPosition({-40.0f, 0.0f, 30.0f});
    bench.World().CreateEntity().Add<SpecialFlowFieldTargetComponent>(
        SpecialFlowFieldTargetComponent{.point = &point, .category = "patrols_point"});

    std::vector<BattleBench::SpawnArgs> requests;
    for (int i = 0; i < 1000; ++i)
        requests.push_back({.unitType = i % 2 == 0 ? "Zombie" : "Police",
                            .spawnPoint = {static_cast<float>(i % 40) * 2.0f - 40.0f + (i % 2 == 0 ? 0.0f : 1.0f), 0.0f,
                                           static_cast<float>(i / 40) * 2.0f - 25.0f}});
    const std::vector<EntityID> ids = bench.PlaceMany(requests);
    ASSERT_EQ(ids.size(), requests.size());

    Systems::QuadrantSystem& grid = bench.System<Systems::QuadrantSystem>();
    const Systems::QuadrantSystem::SpecialFlowFieldList* patrols = nullptr;
    ASSERT_TRUE(grid.TryGetSpecialFlowFields("patrols_point", patrols));
    ASSERT_EQ(patrols->size(), 1u);
    for (size_t i = 1; i < ids.size(); i += 8)
        bench.Get<QuadrantEntityComponent>(ids[i]).specialFlowField = patrols->front();
    for (size_t i = 0; i < ids.size(); i += 3) bench.Get<TransformComponent>(ids[i]).velocity = {0.2f, 0.0f, 0.1f};
    long long found = 0;
    probe->onUpdate = [&] {
        for (size_t i = 0; i < ids.size(); i += 25) {
            const glm::vec3 at = bench.Get<QuadrantEntityComponent>(ids[i]).selfPosition;
            for (const Systems::EntityData& unit : grid.GetEnemiesInRange(at, 5.0f, i % 2 == 0, 0))
                found += unit.entityID.index > 0;
            found += grid.HasEnemiesInRange(at, 2.5f, i % 2 == 0);
            for (const Systems::EntityData& unit : grid.GetAssociateInRange(at, 3.0f, i % 2 == 0, 4))
                found += unit.entityID.index > 0;
        }
    };
    bench.Step(30);

    const long long before = hm::test::Allocations();
    bench.Step(30);
    const long long allocations = hm::test::Allocations() - before;
    EXPECT_EQ(allocations, 0);
    EXPECT_GT(found, 0) << "the queries ran and found units";
    EXPECT_GT(bench.Get<QuadrantEntityComponent>(ids[1]).potential, 0) << "the patrol field reached a follower";
}

// A thousand attacks a frame, melee and splash, with their damage, blood and currency adds.
TEST(UnitsSteadyFrame, ACombatFrameOfAThousandAttacksAllocatesNothing) {
    CombatFrame frame;
    const float healthBefore = frame.Bench().Get<HealthComponent>(frame.Humans()[0]).health;
    const long long before = hm::test::Allocations();
    for (int i = 0; i < 30; ++i) frame.Frame();
    const long long allocations = hm::test::Allocations() - before;
    EXPECT_EQ(allocations, 0);
    EXPECT_LT(frame.Bench().Get<HealthComponent>(frame.Humans()[0]).health, healthBefore) << "the attacks landed";
    EXPECT_GT(frame.CombatSeconds(), 0.0);
}

// Units with three buffs each that tick damage and heals, and auras handing out buffs to the
// allies around on their timers.
TEST(UnitsSteadyFrame, BuffTicksAndTimedHandOutsAllocateNothing) {
    {
        BuffFrame buffs(500);  // one bench at a time
        const long long before = hm::test::Allocations();
        size_t ticks = 0;
        for (int i = 0; i < 30; ++i) {
            buffs.Frame();
            ticks += buffs.TicksLastFrame();
        }
        EXPECT_EQ(hm::test::Allocations() - before, 0);
        EXPECT_GT(ticks, 0u) << "the buffs ticked";
    }
    AssociateFrame auras(300, 1.0f);
    const long long before = hm::test::Allocations();
    size_t requests = 0;
    for (int i = 0; i < 30; ++i) {
        auras.Frame();
        requests += auras.RequestsLastFrame();
    }
    EXPECT_EQ(hm::test::Allocations() - before, 0);
    EXPECT_GT(requests, 0u) << "the auras handed out";
}

// The field's heavy frame: 100 damaged and killed units, their brains pop-ups and bone piles (the
// field full at 100, so as many are trimmed), the collectors and the currency system. Once the
// label and pile pools have held a burst, another one allocates nothing.
TEST(FieldSteadyFrame, ABurstOfKillsWithPopUpsAndPilesAllocatesNothing) {
    FieldFrame frame;
    const long long before = hm::test::Allocations();
    frame.Burst();
    const long long allocations = hm::test::Allocations() - before;
    EXPECT_EQ(allocations, 0);
    EXPECT_GE(frame.Piles(), 100u);
    EXPECT_GE(frame.StandingLabels(), 100u) << "a brains pop-up per kill";

    frame.Settle();
    EXPECT_EQ(frame.StandingLabels(), 0u);
}

// The whole fighting frame at scale (tests/battle/support/ScaleBattle.h) on eight worker threads:
// the fronts have met, so every frame has attacks, shots, damage, buffs and units changing state.
// Every unit is given health for a long fight, so nobody falls while frames are counted. After
// 600 frames every list the fight needs has grown to its size: a frame may still allocate where
// a list meets a longer burst than ever (an event's batch, a page of state storage for entities
// that never held that state), and the first 400 frames show some; a count here beyond that is
// work done anew every frame. Trace it before moving the window.
TEST(UnitsSteadyFrame, AFightingBattleFrameAtScaleAllocatesNothing) {
    hm::jobs::ScopedThreadCount threads(8);
    ScaleBattle battle({.units = 2000, .health = 1.0e6f});
    battle.Step(600);  // the fronts met, every state and buff seen, buffers at their steady size

    const long long attacks = battle.Attacks(), damages = battle.Damages(), kills = battle.Kills();
    const long long before = hm::test::Allocations();
    battle.Step(60);
    const long long allocations = hm::test::Allocations() - before;
    EXPECT_EQ(allocations, 0);
    EXPECT_GT(battle.Attacks() - attacks, 60) << "the battle is on";
    EXPECT_GT(battle.Damages() - damages, 60);
    EXPECT_EQ(battle.Kills() - kills, 0) << "nobody fell: a heal above the row's health is kept";
    EXPECT_EQ(battle.Zombies() + battle.Humans(), 2000u);
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Testing
