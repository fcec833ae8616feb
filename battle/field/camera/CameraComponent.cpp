/*
 * Ties the life of one ECS entity to a camera object's enabled state, building it on demand and
 * destroying it on disable.
 */
#include "battle/field/camera/CameraComponent.h"

#include "platform/engine/scene/SceneObject.h"

namespace BWK::Hollowmere::ECS::Code::Camera {

hm::ecs::Entity CameraComponentProvider::Entity() {
    if (entity_.IsNull() || !entity_.IsAlive()) {
        entity_ = hm::ecs::World::Default().CreateEntity();
        entity_.Set(CameraComponent{.camera = GetSceneObject().GetComponent<hm::engine::Camera>()});
    }
    return entity_;
}

void CameraComponentProvider::OnEnable() { Entity(); }

void CameraComponentProvider::OnDisable() {
    if (!entity_.IsNull() && entity_.IsAlive()) entity_.Destroy();
    // Cleared so that re-enabling makes a fresh entity through Entity().
    entity_ = {};
}

}  // namespace BWK::Hollowmere::ECS::Code::Camera
