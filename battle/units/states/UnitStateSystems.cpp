// The state systems that only steer and look: spawning, idle, search, follow and smart follow.
// The record-keeping ones are in UnitRecordStateSystems.cpp.

#include "battle/units/states/UnitStateSystems.h"

#include <cmath>

#include "battle/units/components/QuadrantEntityComponent.h"
#include "battle/units/components/TransformComponent.h"
#include "battle/units/components/UnitComponent.h"
#include "battle/units/components/UnitMarkers.h"
#include "battle/units/states/UnitFsmComponents.h"
#include "meta/models/units/UnitModel.h"
#include "platform/ecs/World.h"
#include "platform/engine/Engine.h"
#include "platform/engine/physics/Physics.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::UnitStates {

using namespace Components;
using Markers::UnitDeadMarker;
using S = UnitFsmComponents;
using E = UnitFsmEvents;

namespace {

// The cohesion limits bound the value that moveSpeedMultiplier drifts toward while a unit
// searches. The rate closes that share of the gap per second, so a step of 0.02 s covers a tenth
// of it.
constexpr float kEyeHeight = 0.1f;             // world units above the ground a line of sight runs
constexpr float kSameSpotDistanceSqr = 0.01f;  // an enemy this close is seen without a ray
constexpr float kCohesionBonusMax = 0.5f;      // speed fraction gained along the group's centre
constexpr float kCohesionBonusMin = -0.2f;     // lost when running away from it
constexpr float kCohesionRate = 5.0f;          // per second

const hm::engine::Physics& PhysicsOf(const hm::engine::Physics* given) {
    return given ? *given : hm::engine::Engine::Instance().GetPhysics();
}

// A unit faces along its local +Z axis. The facing tests below compare the dot product with a
// cosine, which holds only while the rotation is normalised.
glm::vec3 Forward(const TransformComponent& transform) { return transform.rotation * glm::vec3(0.0f, 0.0f, 1.0f); }

// From the unit's grid position to its closest enemy's, nothing of `layerMask` in between.
bool CanSee(const QuadrantEntityComponent& q, int layerMask, const hm::engine::Physics& physics,
            std::span<hm::engine::RaycastHit> hits) {
    // The same lift is added to both ends, so it cancels out of delta and moves only the ray's
    // start.
    const glm::vec3 eye{0.0f, kEyeHeight, 0.0f};
    const glm::vec3 from = q.selfPosition + eye;
    const glm::vec3 delta = q.closestEntityPosition + eye - from;
    const float distanceSqr = glm::dot(delta, delta);
    // Besides saving a ray, this keeps the division below away from a zero length. The limit is
    // squared: 0.01 means 0.1 world units.
    if (distanceSqr <= kSameSpotDistanceSqr) return true;
    const float distance = std::sqrt(distanceSqr);
    // Only zero or non-zero matters, so the callers' one-element buffer is enough. The ray ends at
    // the enemy's position, so nothing behind it can block the view.
    return physics.RaycastNonAlloc(hm::engine::Ray(from, delta / distance), hits, distance, layerMask) == 0;
}

// The unit direction from a to b and the distance; a zero direction when they coincide, so no
// NaN reaches the movement (it would stay in the blended velocity for good).
glm::vec3 DirectionTo(glm::vec3 from, glm::vec3 to, float& distance) {
    const glm::vec3 v = to - from;
    distance = glm::length(v);
    // distance is written in both cases, so callers can test it even when the direction is zero.
    return distance > 0.0f ? v / distance : glm::vec3(0.0f);
}

// The null test comes first, so IsAlive is not asked of an empty handle.
bool IsGone(hm::ecs::Entity target) { return target.IsNull() || !target.IsAlive(); }

}  // namespace

// ---- Spawning ----

void UnitAnimateSpawningSystem::OnAwake() {
    // The filter is built once and kept; OnUpdate dereferences it unchecked, so OnAwake has to run
    // first.
    unitFilter = &World().With<UnitComponent, S::Spawning>().Without<UnitDeadMarker>().Build();
}

void UnitAnimateSpawningSystem::OnUpdate(float deltaTime) {
    for (hm::ecs::Entity entity : *unitFilter) {
        S::Spawning& spawning = entity.Get<S::Spawning>();
        spawning.progress += deltaTime;
        // progress is not reset here, so the event is set again on each step the unit stays in
        // Spawning. With a duration of 1 s and steps of 0.25 s it first comes on the fourth step;
        // a duration of 0 completes on the first.
        if (spawning.progress >= entity.Get<UnitComponent>().model->SpawnAnimationDuration())
            entity.Set(E::SpawningCompleted{});
    }
}

// ---- Idle ----

void UnitIdleSystem::OnAwake() {
    // The query does not ask for a side: any living unit in Idle with grid data is handled,
    // zombies included.
    civilianFilter = &World().With<UnitComponent, S::Idle, QuadrantEntityComponent>().Without<UnitDeadMarker>().Build();
}

void UnitIdleSystem::OnUpdate(float deltaTime) {
    // Leaving before PhysicsOf means the engine is not asked for its physics when nobody is idle.
    if (civilianFilter->IsEmpty()) return;
    const hm::engine::Physics& physics = PhysicsOf(setup.physics);
    for (hm::ecs::Entity entity : *civilianFilter) {
        UnitComponent& unit = entity.Get<UnitComponent>();
        if (entity.Has<UnitFsmSystemMarkers::IsPatrols>()) {
            unit.startedPatrols = false;
            Code::Units::UnitModel& model = *unit.model;
            // Every idle patrol unit of the type takes deltaTime off the same model value, so it
            // runs out sooner the more of them stand: ten units with steps of 0.02 s take 0.2 s
            // per frame. A unit's own countdown starts only after that.
            if (model.PatrolsFirstTimeStay() > 0.0f) {
                // The first stay is shared by all units of the type.
                model.SetPatrolsFirstTimeStay(model.PatrolsFirstTimeStay() - deltaTime);
            } else {
                unit.currentPatrolsTimeStay -= deltaTime;
                if (unit.currentPatrolsTimeStay <= 0.0f) {
                    entity.Set(E::StartedPatrolling{});
                    // Skips the look for enemies, so a unit that sets off on patrol does not get
                    // EnemyFound from this system in the same step.
                    continue;
                }
            }
        }
        const QuadrantEntityComponent& q = entity.Get<QuadrantEntityComponent>();
        const float vision = unit.parameters.visionRange;
        // Cheapest test first, the ray last. The range is compared with the walking distance: with
        // a vision of 10, an enemy 6 away across a wall but 12 on foot is not noticed, as 144
        // exceeds 100.
        if (IsGone(q.closestEntity) || vision * vision < q.closestEntityWalkDistanceSqr ||
            !CanSee(q, setup.worldContext.humansVisibilityLayerMask, physics, rayCastHits)) {
            // An idle unit has no goal of its own and only gives way to its neighbours;
            // lookDirection stays as it was.
            unit.moveDirection = q.separationVector;
            continue;
        }
        entity.Set(E::EnemyFound{q.closestEntity});
    }
}

// ---- Search ----

void UnitSearchEnemySystem::OnAwake() {
    unitFilter = &World()
                      .With<UnitComponent, S::SearchingEnemy, TransformComponent, QuadrantEntityComponent>()
                      .Without<UnitDeadMarker>()
                      .Build();
}

void UnitSearchEnemySystem::OnUpdate(float deltaTime) {
    if (unitFilter->IsEmpty()) return;
    const hm::engine::Physics& physics = PhysicsOf(setup.physics);
    for (hm::ecs::Entity entity : *unitFilter) {
        UnitComponent& unit = entity.Get<UnitComponent>();
        const QuadrantEntityComponent& q = entity.Get<QuadrantEntityComponent>();
        const float vision = unit.parameters.visionRange;
        const glm::vec3 toEnemy = q.closestEntityPosition - q.selfPosition;
        // Unlike in Idle, the range is a straight line here, so a detour on foot does not rule an
        // enemy out.
        if (!IsGone(q.closestEntity) && glm::dot(toEnemy, toEnemy) <= vision * vision &&
            CanSee(q, setup.worldContext.zombieVisibilityLayerMask, physics, rayCastHits)) {
            entity.Set(E::EnemyFound{q.closestEntity});
            continue;
        }
        // Positive when the flow leads toward the group, negative when it leads away. The result
        // is clamped to -0.2..0.5, and NaN becomes 0.5; both plain comparisons are false for NaN,
        // which would otherwise stay in the accumulated multiplier.
        float c = glm::dot(q.flowVector, q.cohesionVector);
        if (c > kCohesionBonusMax || std::isnan(c)) c = kCohesionBonusMax;
        if (c < kCohesionBonusMin || std::isnan(c)) c = kCohesionBonusMin;
        // Eases toward c instead of jumping: from 0 toward 0.5, a step of 0.02 s adds 0.05. Steps
        // longer than 0.2 s overshoot c.
        unit.moveSpeedMultiplier += kCohesionRate * deltaTime * (c - unit.moveSpeedMultiplier);
        unit.moveDirection = q.flowVector + q.separationVector;
        // Looks along the flow alone, so the push of neighbours does not turn the unit.
        unit.lookDirection = q.flowVector;
    }
}

// ---- Follow (zombies) ----

void UnitFollowEnemySystem::OnAwake() {
    zombieFilter = &World()
                        .With<UnitComponent, S::FollowingEnemy, TransformComponent, QuadrantEntityComponent>()
                        .Without<UnitDeadMarker>()
                        .Build();
}

void UnitFollowEnemySystem::OnUpdate(float) {
    for (hm::ecs::Entity entity : *zombieFilter) {
        const hm::ecs::Entity target = entity.Get<S::FollowingEnemy>().targetEntity;
        if (IsGone(target)) {
            entity.Set(E::EnemyLost{});
            continue;
        }
        UnitComponent& unit = entity.Get<UnitComponent>();
        const QuadrantEntityComponent& q = entity.Get<QuadrantEntityComponent>();
        float d = 0.0f;
        // The grid's current closest enemy, not necessarily the target.
        const glm::vec3 dir = DirectionTo(q.selfPosition, q.closestEntityPosition, d);
        const float attackRange = unit.parameters.attackRange;
        // A cosine of 0.85 is about 32 degrees. In range but turned away, neither branch runs:
        // moveDirection keeps its value while lookDirection below asks for the turn. The event
        // names the stored target, although distance and facing were measured to the closest
        // enemy.
        if (d < attackRange && glm::dot(dir, Forward(entity.Get<TransformComponent>())) > kFacingCosine)
            entity.Set(E::CanAttackEnemy{target});
        else if (d >= attackRange)
            unit.moveDirection = dir + q.separationVector;
        unit.lookDirection = dir;
    }
}

// ---- Smart follow (humans) ----

void UnitSmartFollowEnemySystem::OnAwake() {
    civilianFilter = &World()
                          .With<UnitComponent, S::SmartFollowingEnemy, TransformComponent, QuadrantEntityComponent>()
                          .Without<UnitDeadMarker>()
                          .Build();
}

void UnitSmartFollowEnemySystem::OnUpdate(float) {
    if (civilianFilter->IsEmpty()) return;
    const hm::engine::Physics& physics = PhysicsOf(setup.physics);
    for (hm::ecs::Entity entity : *civilianFilter) {
        const hm::ecs::Entity target = entity.Get<S::SmartFollowingEnemy>().targetEntity;
        // A target without a TransformComponent counts as lost too, since there is no position to
        // go to.
        const TransformComponent* targetTransform = IsGone(target) ? nullptr : target.TryGet<TransformComponent>();
        if (!targetTransform) {
            entity.Set(E::EnemyLost{});
            continue;
        }
        UnitComponent& unit = entity.Get<UnitComponent>();
        const TransformComponent& transform = entity.Get<TransformComponent>();
        const QuadrantEntityComponent& q = entity.Get<QuadrantEntityComponent>();
        float d = 0.0f;
        const glm::vec3 dir = DirectionTo(transform.position, targetTransform->position, d);
        // The length test comes first because coinciding positions give a zero direction, which no
        // ray can follow. The ray is d long, so colliders behind the target do not count.
        const bool blocked =
            d > 0.0f && physics.RaycastNonAlloc(hm::engine::Ray(transform.position, dir), rayCastHits, d,
                                                setup.worldContext.staticColliderLayerMask) > 0;
        // m replaces the direct way in the facing test, the movement and the look alike, so a
        // blocked unit is judged by how it faces along the flow field.
        const glm::vec3 m = blocked ? q.flowVector : dir;
        const float attackRange = unit.parameters.attackRange;
        if (d < attackRange && glm::dot(m, Forward(transform)) > kFacingCosine) {
            entity.Set(E::CanAttackEnemy{target});
        } else if (d > unit.parameters.visionRange * kVisionLossFactor && !entity.Has<UnitFsmSystemMarkers::Agro>()) {
            entity.Set(E::EnemyLost{});
        } else if (d >= attackRange) {
            unit.moveDirection = m + q.separationVector;
        }
        unit.lookDirection = m;
    }
}

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::UnitStates
