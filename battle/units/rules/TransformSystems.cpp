/*
 * Carries movement between transform components and physics bodies. ApplyTransformSystem pushes
 * velocity and rotation into the body, and SyncTransformsSystem reads the position back. Physics
 * thus decides the position, while the component decides the rotation unless
 * TransformNoApplyMarker is present, which reverses that.
 */
#include "battle/units/rules/TransformSystems.h"

#include <cmath>

#include "battle/units/components/TransformComponent.h"
#include "battle/units/components/UnitMarkers.h"
#include "platform/ecs/World.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Units {
namespace {

using Components::TransformComponent;
using Markers::TransformNoApplyMarker;

bool IsFinite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Float arithmetic upstream (a zero interval, a zero-length direction) can yield NaN or
// infinities; Box2D spreads one NaN over every touching body.
bool IsUsableRotation(glm::quat q) {
    // One non-finite part makes the whole sum non-finite. The identity has length 1 and passes;
    // (0, 0, 0, 0) describes no rotation and fails.
    const float lengthSqr = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    return std::isfinite(lengthSqr) && lengthSqr > 1e-12f;
}

}  // namespace

void ApplyTransformSystem::OnAwake() {
    transformFilter_ = &World().With<TransformComponent>().Without<TransformNoApplyMarker>().Build();
}

void ApplyTransformSystem::OnUpdate(float) {
    transformFilter_->ForEach<TransformComponent>([](TransformComponent& transform) {
        hm::engine::Rigidbody* body = transform.bodyInternal.Get();
        if (!body) return;
        // An unusable velocity stops the body, whereas an unusable rotation is skipped.
        body->SetVelocity(IsFinite(transform.velocity) ? transform.velocity : glm::vec3(0.0f));
        if (IsUsableRotation(transform.rotation)) body->MoveRotation(transform.rotation);
    });
}

void SyncTransformsSystem::OnAwake() {
    transformFilter_ = &World().With<TransformComponent>().Build();
    transformNoApplyFilter_ = &World().With<TransformComponent, TransformNoApplyMarker>().Build();
}

void SyncTransformsSystem::OnUpdate(float) {
    transformFilter_->ForEach<TransformComponent>([](TransformComponent& transform) {
        if (const hm::engine::Rigidbody* body = transform.bodyInternal.Get()) transform.position = body->Position();
    });
    // Marked entities get no rotation from ApplyTransformSystem, so theirs is taken from the body.
    transformNoApplyFilter_->ForEach<TransformComponent>([](TransformComponent& transform) {
        if (const hm::engine::Rigidbody* body = transform.bodyInternal.Get()) transform.rotation = body->Rotation();
    });
}

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Units
