/*
 * Blends each unit's velocity and rotation towards the directions held in UnitComponent, doing the
 * arithmetic on worker jobs over packed copies. Each update first takes back the rows of the job
 * before, then adds pushes, then packs and schedules again, so a result reaches TransformComponent
 * one update after its inputs were read. The row list is shared with the job, and only waiting on
 * the job handle makes it usable by the main thread again.
 */
#include "battle/units/grid/UnitMoveSystem.h"

#include <cmath>

#include "battle/units/components/TransformComponent.h"
#include "battle/units/components/UnitComponent.h"
#include "platform/ecs/World.h"
#include "platform/jobs/JobScheduler.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Units {

using Components::TransformComponent;
using Components::TransformPushBackComponent;
using Components::UnitComponent;

namespace {
constexpr float kMinDirectionLength = 0.01f;  // below this a direction is used as it is (move) or ignored (look)
constexpr float kSlerpLinearThreshold = 0.9995f;
const glm::vec3 kUp{0.0f, 1.0f, 0.0f};
}  // namespace

// Weights both ends by sines of the angle between them. For a quarter turn at t = 0.5, dot is
// 0.707, the angle 0.785 and each weight 0.383 / 0.707 = 0.541.
glm::quat UnitMoveSystem::ComputeMovementJob::Slerp(glm::quat from, glm::quat to, float t) {
    float dot = glm::dot(from, to);
    // A quaternion and its negative are the same rotation, so flipping one end picks the shorter
    // way round.
    if (dot < 0.0f) {
        to = -to;
        dot = -dot;
    }
    if (dot < kSlerpLinearThreshold) {
        const float angle = std::acos(dot);
        const float sinAngle = std::sin(angle);
        return from * (std::sin((1.0f - t) * angle) / sinAngle) + to * (std::sin(t * angle) / sinAngle);
    }
    // Near-equal rotations would divide by a sine close to zero, so they blend linearly;
    // normalizing restores the unit length that a straight blend loses.
    return glm::normalize(from + (to - from) * t);
}

void UnitMoveSystem::ComputeMovementJob::Execute(UnitMoveData& row, float deltaTime) {
    glm::vec3 move{row.moveDirection.x, 0.0f, row.moveDirection.z};
    const float moveLength = glm::length(move);
    if (moveLength > kMinDirectionLength) move /= moveLength;
    // Direction (3, 0, 4) becomes (0.6, 0, 0.8); with speed 2 and multiplier 0.5 the target is
    // (1.8, 0, 2.4). From rest, a frame of 1/60 s gives a tenth of it.
    const glm::vec3 target = move * row.moveSpeed * (1.0f + row.moveSpeedMultiplier);
    row.velocity = row.velocity + (target - row.velocity) * (deltaTime * VELOCITY_LERP_SPEED);

    const glm::vec3 look{row.lookDirection.x, 0.0f, row.lookDirection.z};
    const float lookLength = glm::length(look);
    // Without a usable look direction the rotation stays as it was, while the velocity above is
    // already blended. The negated test also catches a length that is not a number.
    if (!(lookLength > kMinDirectionLength)) return;
    const glm::vec3 forward = look / lookLength;
    // The look is flattened, so it is never parallel to the up axis and the cross product cannot
    // vanish.
    const glm::vec3 right = glm::normalize(glm::cross(kUp, forward));
    const glm::vec3 upward = glm::cross(forward, right);
    const glm::quat goal = glm::quat_cast(glm::mat3(right, upward, forward));
    row.rotation = Slerp(row.rotation, goal, deltaTime * ROTATION_LERP_SPEED);
}

void UnitMoveSystem::OnAwake() {
    unitsFilter_ = &World().With<TransformComponent, UnitComponent>().Build();
    pushBackUnitsFilter_ = &World().With<TransformComponent, UnitComponent, TransformPushBackComponent>().Build();
}

void UnitMoveSystem::OnUpdate(float deltaTime) {
    jobHandle_.Complete();
    UnpackDataFromNative();
    // Must follow unpacking, which overwrites the velocity, and precede packing, so that the job
    // blends from the pushed value.
    ProcessPushBack();
    unitMoveDataList_.ResizeUninitialized(static_cast<int>(unitsFilter_->Count()));
    PackDataToNative();
    ComputeMovementJob job{unitMoveDataList_.Data(), deltaTime};
    // The job is captured by value but points into the list's storage, so the list must not be
    // resized until the handle completes.
    jobHandle_ = hm::jobs::ScheduleParallelFor(unitMoveDataList_.Length(), kBatchSize,
                                               [job](int index) { job.Execute(index); });
}

void UnitMoveSystem::Dispose() {
    jobHandle_.Complete();
    unitMoveDataList_.Clear();
}

void UnitMoveSystem::UnpackDataFromNative() {
    hm::ecs::World& world = World();
    for (const UnitMoveData& row : unitMoveDataList_) {
        // By id, not by a storage slot kept from packing: a slot may hold another unit by now.
        TransformComponent* transform = world.TryGet<TransformComponent>(row.entityID);
        if (!transform) continue;
        transform->velocity = row.velocity;
        transform->rotation = row.rotation;
    }
}

void UnitMoveSystem::ProcessPushBack() {
    if (pushBackUnitsFilter_->IsEmpty()) return;
    for (hm::ecs::Entity entity : *pushBackUnitsFilter_) {
        // Set, not added, by each push: only the last of a frame is here, and it acts once.
        entity.Get<TransformComponent>().velocity += entity.Get<TransformPushBackComponent>().pushBackVelocity;
        entity.Remove<TransformPushBackComponent>();
    }
}

void UnitMoveSystem::PackDataToNative() {
    int index = 0;
    for (hm::ecs::Entity entity : *unitsFilter_) {
        const UnitComponent& unit = entity.Get<UnitComponent>();
        const TransformComponent& transform = entity.Get<TransformComponent>();
        unitMoveDataList_[index++] = UnitMoveData{.entityID = entity.ID(),
                                                  .moveDirection = unit.moveDirection,
                                                  .lookDirection = unit.lookDirection,
                                                  .moveSpeed = unit.parameters.speed,
                                                  .moveSpeedMultiplier = unit.moveSpeedMultiplier,
                                                  .velocity = transform.velocity,
                                                  .rotation = transform.rotation};
    }
}

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Units
