#pragma once
// Keep the simulation's TransformComponent and the engine's rigid bodies in step.
//
// ApplyTransformSystem (physics step): for each entity with TransformComponent and without
// TransformNoApplyMarker, the body's velocity becomes `velocity` and the body is asked to move
// to `rotation` at the step. Values the physics cannot take never reach it: a velocity with a
// non-finite component is applied as zero (the unit stops rather than poisoning the physics
// world), and a rotation that is not finite or has no length is not applied (the body keeps its
// facing). The body's position is left to the physics.
//
// SyncTransformsSystem (update): `position` = the body's position for every entity with
// TransformComponent; for those with TransformNoApplyMarker also `rotation` = the body's
// rotation (the champion's body is moved by its own animation).
//
// An entity whose body has gone is skipped. Main thread only.

#include "platform/ecs/Filter.h"
#include "platform/ecs/System.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Units {

class ApplyTransformSystem final : public hm::ecs::FixedSystem {
public:
    void OnAwake() override;
    void OnUpdate(float fixedDeltaTime) override;

private:
    hm::ecs::Filter* transformFilter_ = nullptr;
};

class SyncTransformsSystem final : public hm::ecs::UpdateSystem {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    hm::ecs::Filter* transformFilter_ = nullptr;
    hm::ecs::Filter* transformNoApplyFilter_ = nullptr;
};

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Units
