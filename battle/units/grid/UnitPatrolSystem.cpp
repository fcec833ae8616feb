/*
 * Leads patrolling units along a special flow field to a patrol point, and sets event components
 * when one sees an enemy or arrives. The inputs come from QuadrantEntityComponent, which the grid
 * fills, and the steering goes out through UnitComponent's directions. A field is chosen when a
 * unit is newly picked up as patrolling, after the sight and walking passes, so the choice shows
 * in the unit's flow values only after later grid steps.
 */
#include "battle/units/grid/UnitPatrolSystem.h"

#include <cmath>

#include "battle/units/components/QuadrantEntityComponent.h"
#include "battle/units/components/UnitComponent.h"
#include "battle/units/grid/QuadrantSystem.h"
#include "battle/units/states/UnitFsmComponents.h"
#include "foundation/ecs/SkerrowExtensions.h"
#include "meta/models/units/UnitModel.h"
#include "platform/core/Random.h"
#include "platform/ecs/World.h"
#include "platform/engine/Engine.h"
#include "platform/engine/physics/Physics.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Units {

using namespace Components;
using S = UnitFsmComponents;
using E = UnitFsmEvents;

namespace {
constexpr float kEyeHeight = 0.1f;             // world units above the ground a line of sight runs
constexpr float kSameSpotDistanceSqr = 0.01f;  // an enemy this close is seen without a ray
constexpr std::int32_t kArrivedPotential = 1;  // at or below: arrived (or out of the field's reach)
}  // namespace

void UnitPatrolSystem::OnAwake() {
    hm::ecs::Filter& base = World().With<UnitComponent, QuadrantEntityComponent>().Build();
    patrolsFilter = &Skerrow::SkerrowExtensions::ReactiveWith<S::Patrolling, StartedPatrollingMarker>(
        base, addedPatrolsFilter, removePatrolsFilter);
}

void UnitPatrolSystem::OnUpdate(float) {
    FindEnemies();
    ExecutePatrols();
    for (hm::ecs::Entity entity : *removePatrolsFilter) entity.Remove<StartedPatrollingMarker>();
    for (hm::ecs::Entity entity : *addedPatrolsFilter) {
        // The marker records that this unit has been given its field, so the choice is not
        // repeated every update.
        entity.Set(StartedPatrollingMarker{});
        ApplyFlowField(entity);
    }
}

void UnitPatrolSystem::FindEnemies() {
    if (patrolsFilter->IsEmpty()) return;
    const hm::engine::Physics& physics = setup.physics ? *setup.physics : hm::engine::Engine::Instance().GetPhysics();
    for (hm::ecs::Entity entity : *patrolsFilter) {
        UnitComponent& unit = entity.Get<UnitComponent>();
        const QuadrantEntityComponent& q = entity.Get<QuadrantEntityComponent>();
        const float vision = unit.parameters.visionRange;
        // Both sides are squared: a vision of 5 rejects a stored value of 30, since 25 is less.
        // The enemy is checked for life because the grid's result is older than this update.
        if (q.closestEntity.IsNull() || !q.closestEntity.IsAlive() || vision * vision < q.closestEntityWalkDistanceSqr) {
            unit.moveDirection = q.separationVector;
            continue;
        }
        const glm::vec3 eye{0.0f, kEyeHeight, 0.0f};
        const glm::vec3 from = q.selfPosition + eye;
        const glm::vec3 delta = q.closestEntityPosition + eye - from;
        const float distanceSqr = glm::dot(delta, delta);
        // Also keeps the division below away from a zero distance; the limit of 0.01 squared means
        // 0.1 world units.
        if (distanceSqr > kSameSpotDistanceSqr) {
            const float distance = std::sqrt(distanceSqr);
            // The ray stops at the enemy's distance, so nothing behind it can block the view. Only
            // the number of hits matters, not what was hit.
            if (physics.RaycastNonAlloc(hm::engine::Ray(from, delta / distance), rayCastHits, distance,
                                        setup.worldContext.humansVisibilityLayerMask) > 0) {
                unit.moveDirection = q.separationVector;
                continue;
            }
        }
        entity.Set(E::EnemyFound{q.closestEntity});
    }
}

void UnitPatrolSystem::ExecutePatrols() {
    if (patrolsFilter->IsEmpty()) return;
    for (hm::ecs::Entity entity : *patrolsFilter) {
        UnitComponent& unit = entity.Get<UnitComponent>();
        const QuadrantEntityComponent& q = entity.Get<QuadrantEntityComponent>();
        // The target's own cell has potential 1 and an unreached cell 0, so both count as arrival.
        // The flag holds the test back for one pass, until the unit has been given a walking
        // direction.
        if (q.potential <= kArrivedPotential && unit.startedPatrols) {
            unit.currentPatrolsTimeStay = unit.model->PatrolsTimeStay();
            entity.Set(E::Stay{});
        }
        unit.moveDirection = q.flowVector;
        unit.lookDirection = q.flowVector;
        unit.startedPatrols = true;
    }
}

void UnitPatrolSystem::ApplyFlowField(hm::ecs::Entity entity) {
    const QuadrantSystem::SpecialFlowFieldList* fields = nullptr;
    // With no patrol field available the unit keeps whatever field it had, and the random draw
    // below never gets a count of zero.
    if (!setup.quadrantSystem || !setup.quadrantSystem->TryGetSpecialFlowFields(PATROLS_POINT, fields) || fields->empty())
        return;
    QuadrantEntityComponent& q = entity.Get<QuadrantEntityComponent>();
    const int count = static_cast<int>(fields->size());
    const int start = hm::core::Rng().Range(count);
    // Visits every field once from a random start, wrapping round. With three fields and start 2
    // the order is 2, 0, 1; if only 2 and 0 are far enough, 0 is kept. If none is, the earlier
    // field stays.
    for (int i = 0; i < count; ++i) {
        const auto& field = (*fields)[static_cast<size_t>((start + i) % count)];
        // Every qualifying point replaces the one before: the last in this order wins.
        if (glm::distance(q.selfPosition, field->targetPoint) >= setup.minimalDistance) q.specialFlowField = field;
    }
}

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Units
