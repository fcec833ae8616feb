#pragma once
// Patrolling: a human defender with the patrol marker walks between the scene's patrol points
// while no enemy is in sight.
//
// Per-frame step, in this order:
//   1. FindEnemies: every patrolling unit whose closest enemy (QuadrantEntityComponent) is within
//      its vision by the grid's squared distance (strict: at exactly the range it still looks) and
//      in sight (nothing of humansVisibilityLayerMask between, or nearer than 0.1) gets
//      EnemyFound with it; the others only keep apart from their neighbours.
//   2. ExecutePatrols: steers along the flow vector; once started, a potential of 1 or less (the
//      point's cell, or a cell the field does not reach) means arrived: Stay, with the model's
//      PatrolsTimeStay to wait in Idle.
//   3. StartedPatrollingMarker leaves the units that left Patrolling;
//   4. a unit that just entered Patrolling gets the marker and, with ApplyFlowField, the field of
//      a patrol point at least `minimalDistance` away, chosen from a random start in the circular
//      order of the points (the last qualifying one in that order wins). No qualifying point
//      keeps the unit's former field.
// Patrolling never clears the unit's special field. Main thread only.

#include <array>
#include <string>

#include "battle/units/components/WorldContext.h"
#include "platform/ecs/Filter.h"
#include "platform/ecs/System.h"
#include "platform/engine/physics/RaycastHit.h"

namespace hm::engine {
class Physics;
}

namespace BWK::Hollowmere::ECS::Code::Simulation::Systems {
class QuadrantSystem;
}

namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Units {

class UnitPatrolSystem final : public hm::ecs::UpdateSystem {
public:
    static inline const std::string PATROLS_POINT = "patrols_point";  // the special-field category

    // Carried from the first step after the unit entered Patrolling until the first after it left.
    struct StartedPatrollingMarker {};

    struct Setup {
        WorldContext worldContext{};
        const QuadrantSystem* quadrantSystem = nullptr;
        const hm::engine::Physics* physics = nullptr;  // null: the running engine's
        float minimalDistance = 5.0f;                  // world units to a patrol point, at least
    };

    explicit UnitPatrolSystem(Setup setup) : setup(setup) {}
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

    void FindEnemies();
    void ExecutePatrols();
    void ApplyFlowField(hm::ecs::Entity entity);

private:
    Setup setup;
    hm::ecs::Filter* patrolsFilter = nullptr;
    hm::ecs::Filter* addedPatrolsFilter = nullptr;
    hm::ecs::Filter* removePatrolsFilter = nullptr;
    std::array<hm::engine::RaycastHit, 1> rayCastHits{};
};

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Units
