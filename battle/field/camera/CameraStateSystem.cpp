/*
 * Folds each published batch into one stored camera state, which keeps its value through frames
 * without a publication.
 */
#include "battle/field/camera/CameraStateSystem.h"

#include "foundation/globals/ScriptableGlobalVariable.h"
#include "platform/engine/assets/AssetReader.h"

namespace BWK::Hollowmere::ECS::Code::Camera {

void CameraStateSystem::ReadFields(hm::engine::AssetReader& reader) {
    // Without the field the pointer stays null, so OnUpdate returns early and the state remains
    // Enable.
    if (reader.Has("setCameraStateEvent"))
        setup_.setCameraStateEvent =
            &Skerrow::Globals::ScriptableGlobal<SetCameraStateEvent>::Read(reader, "setCameraStateEvent");
}

void CameraStateSystem::OnUpdate(float) {
    if (setup_.setCameraStateEvent == nullptr || !setup_.setCameraStateEvent->IsPublished()) return;
    for (const SetCameraStateArgs& args : setup_.setCameraStateEvent->BatchedChanges()) state_ = args.cameraState;
}

}  // namespace BWK::Hollowmere::ECS::Code::Camera
