/*
 * Compares each rig's active flag with the level map flag in every update and touches only a rig
 * that disagrees, so the work tied to a switch runs once per switch. OnAwake has to build both
 * filters before the first OnUpdate reads them. The focus request travels between updates in
 * needFocusLevelMap_.
 */
#include "battle/field/camera/SwitchCameraSystem.h"

#include "battle/field/camera/CameraComponent.h"
#include "battle/field/camera/CameraMovementSystem.h"
#include "battle/field/levelmap/LevelMapSystem.h"
#include "foundation/globals/ScriptableGlobalVariable.h"
#include "foundation/install/ScriptableReferences.h"
#include "platform/core/Exceptions.h"
#include "platform/ecs/World.h"
#include "platform/engine/scene/SceneObject.h"

namespace BWK::Hollowmere::ECS::Code::Camera {

void SwitchCameraSystem::ReadFields(hm::engine::AssetReader& reader) {
    setup_.startedLevelMap =
        &Skerrow::Globals::ScriptableGlobal<Skerrow::Globals::GlobalVariableBool>::Read(reader, "startedLevelMap");
    setup_.cameraMovementSystem = Velloran::Install::ReadReference<CameraMovementSystem>(reader, "cameraMovementSystem");
    if (setup_.cameraMovementSystem == nullptr) reader.Fail("cameraMovementSystem", "needs the camera movement system");
    // An absent field is accepted and only turns the focus off; a field that is present but yields
    // no system is reported as a failure.
    if (reader.Has("levelMapSystem")) {
        setup_.levelMapSystem = Velloran::Install::ReadReference<LevelMap::LevelMapSystem>(reader, "levelMapSystem");
        if (setup_.levelMapSystem == nullptr) reader.Fail("levelMapSystem", "needs the level map system");
    }
}

void SwitchCameraSystem::OnAwake() {
    if (setup_.startedLevelMap == nullptr || setup_.cameraMovementSystem == nullptr)
        throw hm::core::InvalidOperationException("SwitchCameraSystem needs startedLevelMap and the camera movement system");
    cityCameras_ = &World().With<CityCameraComponent>().Build();
    levelMapCameras_ = &World().With<LevelMapCameraComponent>().Build();
}

void SwitchCameraSystem::OnUpdate(float) {
    if (cityCameras_->IsEmpty() || levelMapCameras_->IsEmpty()) return;
    // Consumed before the switch below, so a request set there waits for a later update, when the
    // map rig is already active. While either filter is empty the early return keeps it pending.
    if (needFocusLevelMap_) {
        needFocusLevelMap_ = false;
        if (setup_.levelMapSystem != nullptr)
            setup_.cameraMovementSystem->FocusOnWorldPointAnimated(setup_.levelMapSystem->CurrentLevelTransform());
    }
    const bool levelMap = setup_.startedLevelMap->Value();
    // Equality means disagreement here: with levelMap true an active city rig is turned off, with
    // levelMap false an inactive one is turned on.
    if (hm::engine::SceneObject* city = cityCameras_->First().Get<CityCameraComponent>().camera.Get();
        city != nullptr && city->ActiveSelf() == levelMap) {
        city->SetActive(!levelMap);
        if (!levelMap) setup_.cameraMovementSystem->StopMovement();
    }
    if (hm::engine::SceneObject* map = levelMapCameras_->First().Get<LevelMapCameraComponent>().camera.Get();
        map != nullptr && map->ActiveSelf() != levelMap) {
        map->SetActive(levelMap);
        needFocusLevelMap_ = levelMap;
    }
}

void SwitchCameraSystem::Dispose() {
    if (setup_.cameraMovementSystem != nullptr) setup_.cameraMovementSystem->StopMovement();
}

}  // namespace BWK::Hollowmere::ECS::Code::Camera
