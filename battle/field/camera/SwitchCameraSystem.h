#pragma once
// Swaps the city's camera rig and the level map's when the level map opens or closes, while a
// scene has both (the first of each): the city rig is active exactly while `startedLevelMap` is
// false, the level-map rig exactly while it is true. Opening the map focuses the camera on the
// current level's point one frame after the switch; switching back to the city stops any
// camera movement, and so does the system's end.
//
//   {"type": "SwitchCameraSystem", "startedLevelMap": "globals/StartedLevelMap",
//    "cameraMovementSystem": "systems/CameraMovementSystem", "levelMapSystem": "systems/LevelMapSystem"}

#include "foundation/globals/GlobalVariables.h"
#include "foundation/install/ScriptableAsset.h"
#include "platform/ecs/Filter.h"
#include "platform/ecs/System.h"

namespace BWK::Hollowmere::ECS::Code::LevelMap {
class LevelMapSystem;
}

namespace BWK::Hollowmere::ECS::Code::Camera {

class CameraMovementSystem;

class SwitchCameraSystem final : public Velloran::Install::ScriptableAsset, public hm::ecs::UpdateSystem {
public:
    struct Setup {
        Skerrow::Globals::GlobalVariableBool* startedLevelMap = nullptr;
        CameraMovementSystem* cameraMovementSystem = nullptr;
        const LevelMap::LevelMapSystem* levelMapSystem = nullptr;  // optional: no focus
    };
    SwitchCameraSystem() = default;
    explicit SwitchCameraSystem(Setup setup) : setup_(setup) {}

    void ReadFields(hm::engine::AssetReader& reader) override;
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;
    void Dispose() override;

private:
    Setup setup_;
    hm::ecs::Filter* cityCameras_ = nullptr;
    hm::ecs::Filter* levelMapCameras_ = nullptr;
    bool needFocusLevelMap_ = false;
};

}  // namespace BWK::Hollowmere::ECS::Code::Camera
