#pragma once
// The scene camera as the battle's systems find it: one entity of the default world with
// CameraComponent, made by the CameraComponentProvider on the camera's scene object (its own
// Camera) while that object lives. A CameraMovementProvider on the same object adds the
// movement settings to that entity (CameraMovementComponent.h).
//
//   {"name": "Battle Camera", "components": [{"type": "Camera", ...}, {"type": "CameraComponentProvider"}]}
//
// The city's and the level map's camera rigs are named by CityCameraProvider and
// LevelMapCameraProvider, each on its rig's object: {"type": "CityCameraProvider"}.

#include "platform/ecs/World.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/Ref.h"
#include "platform/engine/scene/SceneObject.h"

namespace BWK::Hollowmere::ECS::Code::Camera {

struct CameraComponent {
    hm::engine::Ref<hm::engine::Camera> camera{};
};

struct CityCameraComponent {
    hm::engine::Ref<hm::engine::SceneObject> camera{};  // the rig
};

struct LevelMapCameraComponent {
    hm::engine::Ref<hm::engine::SceneObject> camera{};  // the rig
};

// The camera's entity lives while its object is active, so of two camera objects (the city's and
// the level map's) the movement system finds the one in use.
class CameraComponentProvider final : public hm::engine::Component {
public:
    // The camera's entity, made on first use (OnEnable, or a provider beside it enabled first).
    hm::ecs::Entity Entity();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    hm::ecs::Entity entity_{};
};

// Keeps one entity with T{its own object} while its object lives.
template <class T>
class CameraRigProvider final : public hm::engine::Component {
protected:
    void Awake() override {
        entity_ = hm::ecs::World::Default().CreateEntity();
        entity_.Set(T{.camera = &GetSceneObject()});
    }
    void OnDestroy() override {
        if (!entity_.IsNull() && entity_.IsAlive()) entity_.Destroy();
        entity_ = {};
    }

private:
    hm::ecs::Entity entity_{};
};

using CityCameraProvider = CameraRigProvider<CityCameraComponent>;
using LevelMapCameraProvider = CameraRigProvider<LevelMapCameraComponent>;

}  // namespace BWK::Hollowmere::ECS::Code::Camera
