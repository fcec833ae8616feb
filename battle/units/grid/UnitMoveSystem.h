#pragma once
// Unit movement: turns what the state systems want of a unit (UnitComponent::moveDirection,
// lookDirection, moveSpeedMultiplier and its speed) into the TransformComponent::velocity and
// rotation that the physics step hands to its body. Runs on worker jobs one frame behind, as the
// grid does (QuadrantSystem.h).
//
// Per-frame step of frame N:
//   1. wait for the job of frame N - 1;
//   2. write its rows back into each unit's TransformComponent, found by the row's EntityID (a
//      unit gone or reused since packing is skipped, so no unit ever gets another's result);
//   3. add every TransformPushBackComponent's velocity once, on top of what was just written,
//      and remove the component (the push then fades at the blending rate);
//   4. pack every unit with TransformComponent and UnitComponent (dead ones included) into rows;
//   5. schedule ComputeMovementJob over the rows with this frame's time, in batches of 256.
// So the inputs of frame N reach TransformComponent at the move step of frame N + 1, and the
// physics steps in between apply what the step of frame N wrote.
//
// Determinism: each row is computed by one worker from its own inputs only, so the results do
// not depend on the thread count. Main thread only, apart from the job; the rows belong to the
// job from step 5 until step 1 of the next frame.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/ecs/EntityID.h"
#include "platform/ecs/Filter.h"
#include "platform/ecs/System.h"
#include "platform/jobs/JobHandle.h"
#include "platform/jobs/NativeList.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Units {

class UnitMoveSystem final : public hm::ecs::UpdateSystem {
public:
    static constexpr int kInitialCapacity = 512;  // rows
    static constexpr int kBatchSize = 256;        // rows per worker batch

    // One unit's inputs and, after the job, its new velocity and rotation.
    struct UnitMoveData {
        hm::ecs::EntityID entityID{};
        glm::vec3 moveDirection{0.0f};
        glm::vec3 lookDirection{0.0f};
        float moveSpeed = 0.0f;            // world units per second
        float moveSpeedMultiplier = 0.0f;  // fraction added to the speed
        glm::vec3 velocity{0.0f};          // world units per second
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    // Blends each row's velocity and rotation towards what its directions ask for.
    struct ComputeMovementJob {
        static constexpr float ROTATION_LERP_SPEED = 6.0f;  // per second
        static constexpr float VELOCITY_LERP_SPEED = 6.0f;  // per second

        UnitMoveData* data = nullptr;
        float deltaTime = 0.0f;  // seconds, the frame time of the packing step

        void Execute(int index) const { Execute(data[index], deltaTime); }
        // One row. The factors are not clamped: a frame of 0.2 s overshoots (factor 1.2).
        static void Execute(UnitMoveData& row, float deltaTime);
        // The shorter-arc spherical blend from `from` to `to` by `t`.
        static glm::quat Slerp(glm::quat from, glm::quat to, float t);
    };

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;
    // Waits for the job and frees the rows.
    void Dispose() override;

    void UnpackDataFromNative();
    void ProcessPushBack();
    void PackDataToNative();

    // Waits for the last step's job (tests, benchmarks).
    void CompleteJobs() { jobHandle_.Complete(); }
    const hm::jobs::NativeList<UnitMoveData>& Rows() const { return unitMoveDataList_; }

private:
    hm::ecs::Filter* unitsFilter_ = nullptr;
    hm::ecs::Filter* pushBackUnitsFilter_ = nullptr;
    hm::jobs::NativeList<UnitMoveData> unitMoveDataList_{kInitialCapacity, hm::jobs::Allocator::Persistent};
    hm::jobs::JobHandle jobHandle_;
};

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Units
