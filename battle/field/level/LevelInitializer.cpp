#include "battle/field/level/LevelInitializer.h"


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
float High(std::int32_t cells) { return static_cast<float>(cells - cells / 2); }

}  // namespace

glm::vec3 LevelInitializer::BoundMin(const LocationControl& control) {
    return {-Low(control.GridWidth()) * LocationControl::FIELD_STEP, 0.0f,
            -High(control.GridHeight()) * LocationControl::FIELD_STEP};
}

glm::vec3 LevelInitializer::BoundMax(const LocationControl& control) {
    return {High(control.GridWidth()) * LocationControl::FIELD_STEP, 0.0f,
            Low(control.GridHeight()) * LocationControl::FIELD_STEP};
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
    }
    hm::engine::Physics& physics = setup_.physics ? *setup_.physics : hm::engine::Engine::Instance().GetPhysics();
    physics.SyncTransforms();
}

}  // namespace BWK::Hollowmere::ECS::Code::Level
