#pragma once
// The scene camera as the battle's systems find it: one entity of the default world with
// CameraComponent, made by the CameraComponentProvider on the camera's scene object (its own
// Camera) while that object lives.
//
//   {"name": "Battle Camera", "components": [{"type": "Camera", ...}, {"type": "CameraComponentProvider"}]}

#include "platform/ecs/World.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/Ref.h"

namespace BWK::Hollowmere::ECS::Code::Camera {

struct CameraComponent {
    hm::engine::Ref<hm::engine::Camera> camera{};
};

class CameraComponentProvider final : public hm::engine::Component {
protected:
    void Awake() override;
    void OnDestroy() override;

private:
    hm::ecs::Entity entity_{};
};

}  // namespace BWK::Hollowmere::ECS::Code::Camera
