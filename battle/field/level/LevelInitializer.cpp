/*
 * Fits the battle camera to the town that the current location control describes. OnAwake takes
 * the two ground corners from BoundMin and BoundMax, moves the camera's bound objects there and
 * hands the same corners to FrameTown. FrameTown rescales the orthographic size by what TownSpread
 * measures on the view. The location control must therefore be in place before OnAwake runs, and
 * the physics sync comes last.
 */
#include "battle/field/level/LevelInitializer.h"


#include <algorithm>
#include <cmath>

#include "battle/field/camera/CameraComponent.h"
#include "battle/field/camera/CameraMovementComponent.h"
#include "battle/field/location/LocationControl.h"
#include "platform/core/Log.h"
#include "platform/ecs/World.h"
#include "platform/engine/Engine.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/scene/Transform.h"

namespace BWK::Hollowmere::ECS::Code::Level {

using Scripts::LocationGenerator::LocationControl;

namespace {

// Cells on each side of the centre: the odd one goes to +x and -z.
float Low(std::int32_t cells) { return static_cast<float>(cells / 2); }
// Takes the remainder instead of halving again, so Low and High add up to the cell count: 5 cells
// give 2 and 3.
float High(std::int32_t cells) { return static_cast<float>(cells - cells / 2); }

// How far the town's corners reach from its centre on the view, in halves of the view (1 = to
// the edge), at the camera's present size and the window's present aspect.
float TownSpread(const hm::engine::Camera& camera, glm::vec3 min, glm::vec3 max) {
    // Distances are taken from the projected centre, so the result does not depend on where the
    // camera is looking.
    const glm::vec3 centre = camera.WorldToViewportPoint((min + max) * 0.5f);
    float spread = 0.0f;
    for (const glm::vec3 corner : {min, max, glm::vec3(min.x, 0.0f, max.z), glm::vec3(max.x, 0.0f, min.z)}) {
        const glm::vec3 v = camera.WorldToViewportPoint(corner);
        // The viewport is 1 wide, so half of it is 0.5: a corner 0.4 from the centre counts as
        // 0.8.
        spread = std::max({spread, std::abs(v.x - centre.x) * 2.0f, std::abs(v.y - centre.y) * 2.0f});
    }
    return spread;
}

}  // namespace

// High belongs to z here and to x in BoundMax: 5 rows of 2.5 units run from -7.5 to 5.
glm::vec3 LevelInitializer::BoundMin(const LocationControl& control) {
    return {-Low(control.GridWidth()) * LocationControl::FIELD_STEP, 0.0f,
            -High(control.GridHeight()) * LocationControl::FIELD_STEP};
}

glm::vec3 LevelInitializer::BoundMax(const LocationControl& control) {
    return {High(control.GridWidth()) * LocationControl::FIELD_STEP, 0.0f,
            Low(control.GridHeight()) * LocationControl::FIELD_STEP};
}

void LevelInitializer::FrameTown(hm::engine::Camera& camera, const Camera::CameraMovementComponent& movement, glm::vec3 min,
                                 glm::vec3 max) {
    if (!camera.Orthographic() || camera.OrthographicSize() <= 0.0f) return;
    const float spread = TownSpread(camera, min, max);
    // The negated comparison also catches NaN, which a plain spread <= 0 would let through.
    if (!(spread > 0.0f) || !std::isfinite(spread)) return;  // a degenerate view: keep the scene's size
    // Orthographic offsets shrink as the size grows, so size times spread brings the farthest
    // corner to the edge: size 10 at spread 0.5 gives 5, and 5.3 with the margin.
    const float fitted = camera.OrthographicSize() * spread * kFrameMargin;
    // std::clamp needs its low bound not above its high one; if sizeMin exceeds sizeMax, sizeMax
    // is used for both.
    camera.SetOrthographicSize(std::clamp(fitted, std::min(movement.sizeMin, movement.sizeMax), movement.sizeMax));
}

void LevelInitializer::OnAwake() {
    const LocationControl* control = LocationControl::Current();
    if (control == nullptr) {
        hm::core::Log::Error("LevelInitializer", "No control at LevelInitializer");
        return;
    }
    hm::ecs::Filter& cameras = World().With<Camera::CameraMovementComponent>().Build();
    if (cameras.Count() == 1) {
        const Camera::CameraMovementComponent& movement = cameras.First().Get<Camera::CameraMovementComponent>();
        if (hm::engine::SceneObject* min = movement.boundMin.Get()) min->GetTransform().SetPosition(BoundMin(*control));
        if (hm::engine::SceneObject* max = movement.boundMax.Get()) max->GetTransform().SetPosition(BoundMax(*control));
        if (const auto* rig = cameras.First().TryGet<Camera::CameraComponent>())
            if (hm::engine::Camera* camera = rig->camera.Get()) FrameTown(*camera, movement, BoundMin(*control), BoundMax(*control));
    }
    hm::engine::Physics& physics = setup_.physics ? *setup_.physics : hm::engine::Engine::Instance().GetPhysics();
    physics.SyncTransforms();
}

}  // namespace BWK::Hollowmere::ECS::Code::Level
