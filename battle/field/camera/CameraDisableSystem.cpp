/*
 * Each frame derives the camera's enabled flag from whether the marker filter is empty, so several
 * markers may exist at once and the camera returns only when the last is gone.
 */
#include "battle/field/camera/CameraDisableSystem.h"

#include "battle/field/camera/CameraComponent.h"
#include "battle/field/camera/CameraDisableMarker.h"
#include "platform/ecs/World.h"

namespace BWK::Hollowmere::ECS::Code::Camera {

void CameraDisableSystem::OnAwake() {
    cameras_ = &World().With<CameraComponent>().Build();
    markers_ = &World().With<CameraDisableMarker>().Build();
}

void CameraDisableSystem::OnUpdate(float) {
    // With none or several, the camera stays as it was.
    if (cameras_->Count() != 1) return;
    hm::engine::Camera* camera = cameras_->First().Get<CameraComponent>().camera.Get();
    if (camera == nullptr) return;
    const bool enabled = markers_->IsEmpty();
    if (camera->Enabled() != enabled) camera->SetEnabled(enabled);
}

}  // namespace BWK::Hollowmere::ECS::Code::Camera
