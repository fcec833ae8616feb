#pragma once
// After every frame (a late system, once the camera has moved) puts each world-anchored UI
// element over its world point: the camera's viewport point of `worldPosition` lifted along
// the camera's up axis by lerp(upOffsetNear, upOffsetFar, zoom) world units, zoom being the
// orthographic size's place in the camera's [sizeMin, sizeMax] (0 without movement settings);
// on a canvas of w x h the anchored position is (v.x w - w/2, v.y h - h/2). A point behind the
// camera or off screen is still placed (outside the canvas); nothing hides it here.
//
//   {"type": "WorldUIMovementSystem", "upOffsetNear": 2.5, "upOffsetFar": 2.5}
//
// The camera (CameraComponent) and the canvas (WorldUIParentComponent) are taken when first
// found and kept; the camera is taken anew once its object is inactive or gone. The canvas size
// is its RectTransform's SizeDelta (canvas units).

#include "foundation/install/ScriptableAsset.h"
#include "platform/ecs/Filter.h"
#include "platform/ecs/System.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/scene/Ref.h"
#include "platform/engine/ui/RectTransform.h"

namespace BWK::Hollowmere::ECS::Code::WorldUI {

class WorldUIMovementSystem final : public Velloran::Install::ScriptableAsset, public hm::ecs::LateSystem {
public:
    struct Setup {
        float upOffsetNear = 2.5f;  // world units of lift at the smallest size
        float upOffsetFar = 2.5f;   // at the largest
    };
    WorldUIMovementSystem() = default;
    explicit WorldUIMovementSystem(Setup setup) : setup_(setup) {}

    void ReadFields(hm::engine::AssetReader& reader) override;
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    float ZoomFactor(const hm::engine::Camera& camera) const;

    Setup setup_;
    hm::ecs::Filter* elements_ = nullptr;
    hm::ecs::Filter* cameras_ = nullptr;
    hm::ecs::Filter* movingCameras_ = nullptr;
    hm::ecs::Filter* parents_ = nullptr;
    hm::engine::Ref<hm::engine::Camera> camera_{};
    hm::engine::Ref<hm::engine::RectTransform> worldIUiParentTransform_{};
};

}  // namespace BWK::Hollowmere::ECS::Code::WorldUI
