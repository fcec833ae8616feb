/*
 * Reads a camera object's movement settings and, on enable, attaches them to the entity of the
 * camera provider beside it, which is what lets the movement system's filter match that camera.
 */
#include "battle/field/camera/CameraMovementComponent.h"

#include "battle/field/camera/CameraComponent.h"
#include "platform/core/Log.h"
#include "platform/engine/scene/ComponentReader.h"

namespace BWK::Hollowmere::ECS::Code::Camera {

void CameraMovementProvider::Load(hm::engine::ComponentReader& reader) {
    CameraMovementComponent& s = settings_;
    // Each read passes the field's present value as the fallback, so an omitted key keeps its
    // default.
    s.distance = reader.Float("distance", s.distance);
    s.swipeSpeed = reader.Float("swipeSpeed", s.swipeSpeed);
    s.targetSpeed = reader.Float("targetSpeed", s.targetSpeed);
    s.inertiaSpeed = reader.Float("inertiaSpeed", s.inertiaSpeed);
    s.sizeMin = reader.Float("sizeMin", s.sizeMin);
    s.sizeMax = reader.Float("sizeMax", s.sizeMax);
    s.zoomSpeed = reader.Float("zoomSpeed", s.zoomSpeed);
    s.isStraightDirection = reader.Bool("isStraightDirection", s.isStraightDirection);
    s.isUpDirection = reader.Bool("isUpDirection", s.isUpDirection);
    // The movement system clamps the size to this range, and std::clamp is undefined when the low
    // end exceeds the high one. Equal values pass and fix the zoom.
    if (s.sizeMin > s.sizeMax) reader.Fail("sizeMin", "must not exceed sizeMax");
    reader.ObjectRef("boundMin", [this](hm::engine::SceneObject& object) { settings_.boundMin = &object; });
    reader.ObjectRef("boundMax", [this](hm::engine::SceneObject& object) { settings_.boundMax = &object; });
}

void CameraMovementProvider::OnEnable() {
    CameraComponentProvider* camera = GetSceneObject().GetComponent<CameraComponentProvider>();
    if (camera == nullptr) {
        hm::core::Log::Error("CameraMovementProvider",
                             "'" + GetSceneObject().Path() + "' has no CameraComponentProvider to move");
        return;
    }
    // Entity() creates the entity if the camera provider has not done so yet.
    camera->Entity().Set(settings_);
}

}  // namespace BWK::Hollowmere::ECS::Code::Camera
