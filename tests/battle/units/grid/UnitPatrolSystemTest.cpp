// Patrolling on the battle bench: the choice of a patrol point from a random start, arrival and
// the stay, and an enemy in sight.
#include "battle/units/grid/UnitPatrolSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battle/units/components/QuadrantEntityComponent.h"
#include "battle/units/components/UnitComponent.h"
#include "battle/units/grid/QuadrantSystem.h"
#include "battle/units/grid/FlowFieldTarget.h"
#include "battle/units/states/UnitFsmComponents.h"
#include "meta/models/units/UnitModel.h"
#include "platform/core/Random.h"
#include "platform/engine/Engine.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/engine/scene/Transform.h"
#include "tests/battle/support/BattleBench.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Testing {
namespace {

using namespace Components;
using Systems::Units::UnitPatrolSystem;

class Patrol : public ::testing::Test {
protected:
    // Patrol points before the grid's first step, which builds their fields in this order.
    void AddPoint(glm::vec3 at) {
        hm::engine::SceneObject& point = bench.GetEngine().Scenes().CreateObject("PatrolPoint");
        point.GetTransform().SetPosition(at);
        bench.World().CreateEntity().Add<SpecialFlowFieldTargetComponent>(
            SpecialFlowFieldTargetComponent{.point = &point, .category = UnitPatrolSystem::PATROLS_POINT});
    }

    BattleBench bench;
};

TEST_F(Patrol, TheLastPointFarEnoughInTheCircularOrderFromTheRandomStart) {
    for (float distance : {3.0f, 8.0f, 12.0f}) AddPoint({distance, 0, 0.5f});
    const EntityID police = bench.Place("Police", {0, 0, 0.5f});
    bench.Step(3);  // the grid's results carry the unit's position
    const Systems::QuadrantSystem::SpecialFlowFieldList* fields = nullptr;
    ASSERT_TRUE(bench.System<Systems::QuadrantSystem>().TryGetSpecialFlowFields(UnitPatrolSystem::PATROLS_POINT, fields));
    ASSERT_EQ(fields->size(), 3u);
    struct Case {
        int start;
        float chosen;
    };
    for (const Case c : {Case{0, 12.0f}, Case{2, 8.0f}}) {
        hm::core::ScriptedRandom random({0.5f}, {c.start});
        hm::core::ScopedRng scoped(random);
        QuadrantEntityComponent& q = bench.Get<QuadrantEntityComponent>(police);
        q.specialFlowField.reset();
        bench.System<UnitPatrolSystem>().ApplyFlowField(hm::ecs::Entity(&bench.World(), police));
        ASSERT_TRUE(q.specialFlowField) << c.start;
        EXPECT_NEAR(q.specialFlowField->targetPoint.x, c.chosen, 0.01f) << "start " << c.start;
    }
}

TEST_F(Patrol, APatrollerSetsOffAtOnceAndStaysAtAPointItCannotReach) {
    // No patrol point: its field gives potential 0, which counts as arrived at the second pass.
    const EntityID police = bench.Place("Police", {0, 0, 0});
    hm::ecs::World& world = bench.World();
    bool patrolled = false;
    bool stayed = false;
    for (int i = 0; i < 10 && !stayed; ++i) {
        bench.Step();
        patrolled = patrolled || world.Has<UnitFsmComponents::Patrolling>(police);
        stayed = patrolled && world.Has<UnitFsmComponents::Idle>(police);
    }
    EXPECT_TRUE(stayed);
    EXPECT_FLOAT_EQ(bench.Get<UnitComponent>(police).currentPatrolsTimeStay,
                    bench.Get<UnitComponent>(police).model->PatrolsTimeStay());
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Testing
