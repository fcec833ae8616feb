/*
 * Projects world points onto the UI canvas once per frame. OnAwake builds the filters that
 * OnUpdate and ZoomFactor read, so it has to run first. OnUpdate settles the camera and the
 * canvas, works out one lift from the zoom, then writes an anchored position to each element's
 * rectangle.
 */
#include "battle/field/worldui/WorldUIMovementSystem.h"

#include <algorithm>

#include "battle/field/camera/CameraComponent.h"
#include "battle/field/camera/CameraMovementComponent.h"
#include "battle/field/worldui/WorldUIComponents.h"
#include "platform/ecs/World.h"
#include "platform/engine/assets/AssetReader.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"

namespace BWK::Hollowmere::ECS::Code::WorldUI {

void WorldUIMovementSystem::ReadFields(hm::engine::AssetReader& reader) {
    setup_.upOffsetNear = reader.Float("upOffsetNear", setup_.upOffsetNear);
    setup_.upOffsetFar = reader.Float("upOffsetFar", setup_.upOffsetFar);
}

void WorldUIMovementSystem::OnAwake() {
    elements_ = &World().With<WorldUIComponent>().Build();
    cameras_ = &World().With<Camera::CameraComponent>().Build();
    movingCameras_ = &World().With<Camera::CameraComponent, Camera::CameraMovementComponent>().Build();
    parents_ = &World().With<WorldUIParentComponent>().Build();
}

float WorldUIMovementSystem::ZoomFactor(const hm::engine::Camera& camera) const {
    // The filter wants both components on one entity. With no such camera, or several, the zoom is
    // 0 and the near offset applies.
    if (movingCameras_->Count() != 1) return 0.0f;
    const auto& movement = movingCameras_->First().Get<Camera::CameraMovementComponent>();
    const float span = movement.sizeMax - movement.sizeMin;
    // Equal or reversed limits would give a zero or negative divisor.
    if (span <= 0.0f) return 0.0f;
    // With limits 5 and 15, a size of 10 gives 0.5; a size of 20 is held at 1.
    return std::clamp((camera.OrthographicSize() - movement.sizeMin) / span, 0.0f, 1.0f);
}

void WorldUIMovementSystem::OnUpdate(float) {
    const hm::engine::Camera* cached = camera_.Get();
    // The old reference is dropped before the search, so with no camera or more than one it stays
    // empty and the elements keep their last positions.
    if (cached == nullptr || !cached->GetSceneObject().ActiveInHierarchy()) {
        camera_.Reset();
        if (cameras_->Count() == 1) camera_ = cameras_->First().Get<Camera::CameraComponent>().camera;
    }
    const hm::engine::Camera* camera = camera_.Get();
    if (camera == nullptr) return;
    if (!worldIUiParentTransform_ && parents_->Count() == 1)
        worldIUiParentTransform_ = parents_->First().Get<WorldUIParentComponent>().canvasRect;
    const hm::engine::RectTransform* parent = worldIUiParentTransform_.Get();
    if (parent == nullptr || elements_->IsEmpty()) return;

    const float zoom = ZoomFactor(*camera);
    const glm::vec3 lift =
        (setup_.upOffsetNear + (setup_.upOffsetFar - setup_.upOffsetNear) * zoom) * camera->GetTransform().Up();
    const glm::vec2 size = parent->SizeDelta();
    for (hm::ecs::Entity entity : *elements_) {
        const WorldUIComponent& element = entity.Get<WorldUIComponent>();
        hm::engine::RectTransform* rect = element.rectTransform.Get();
        if (rect == nullptr) continue;
        const glm::vec3 v = camera->WorldToViewportPoint(element.worldPosition + lift);
        // Viewport coordinates run from 0 to 1 across the view, while the anchors sit mid-canvas.
        // On a canvas 1000 wide, v.x = 0.75 gives 750 - 500 = 250, right of the middle.
        rect->SetAnchoredPosition({v.x * size.x - size.x / 2.0f, v.y * size.y - size.y / 2.0f});
    }
}

}  // namespace BWK::Hollowmere::ECS::Code::WorldUI
