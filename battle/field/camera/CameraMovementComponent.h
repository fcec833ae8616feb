#pragma once
// How the world camera may move: its distance to the point it looks at, the speeds of the drag,
// the eased focus move and the glide, the zoom range, and the two bound transforms whose
// rectangle on the ground holds the point the camera looks at. The CameraMovementProvider puts it
// on the entity of the CameraComponentProvider of the same object (either may come first):
//
//   {"type": "CameraMovementProvider", "distance": 40, "sizeMin": 8, "sizeMax": 16,
//    "boundMin": "Camera Bounds/Min", "boundMax": "Camera Bounds/Max"}
//
// Every field may be left out (the defaults below); the bounds name scene objects by path.

#include "platform/ecs/World.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/Ref.h"
#include "platform/engine/scene/SceneObject.h"

namespace BWK::Hollowmere::ECS::Code::Camera {

struct CameraMovementComponent {
    float distance = 70.0f;      // world units from the look-at point, back along the forward axis
    float swipeSpeed = 10.0f;    // per second: the share of the way to the dragged position
    float targetSpeed = 7.0f;    // per second: the share of the way to a focus point
    float inertiaSpeed = 3.0f;   // per second: how fast the glide slows
    float sizeMin = 35.0f;       // orthographic size, world units
    float sizeMax = 50.0f;
    float zoomSpeed = 10.0f;     // size per viewport unit of pinch, per wheel axis unit
    bool isStraightDirection = false;  // slide only along the segment between the bounds
    bool isUpDirection = false;        // the ground is the XY plane, not XZ
    hm::engine::Ref<hm::engine::SceneObject> boundMin{};
    hm::engine::Ref<hm::engine::SceneObject> boundMax{};
};

class CameraMovementProvider final : public hm::engine::Component {
public:
    void Load(hm::engine::ComponentReader& reader) override;
    const CameraMovementComponent& Settings() const { return settings_; }

protected:
    void OnEnable() override;

private:
    CameraMovementComponent settings_;
};

}  // namespace BWK::Hollowmere::ECS::Code::Camera
