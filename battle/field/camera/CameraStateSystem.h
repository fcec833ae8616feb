#pragma once
// Whether the camera reads its input: `Enable` from the start; each SetCameraStateEvent of a
// frame's batch sets the state, the last one winning. Nothing in the game raises the event.
//
//   {"type": "CameraStateSystem", "setCameraStateEvent": "globals/SetCameraStateEvent"}

#include <cstdint>

#include "foundation/globals/GlobalEvents.h"
#include "foundation/install/ScriptableAsset.h"
#include "platform/ecs/System.h"

namespace BWK::Hollowmere::ECS::Code::Camera {

enum class CameraState : std::int32_t { Enable = 0, BlockInput = 1 };

struct SetCameraStateArgs {
    CameraState cameraState = CameraState::Enable;
};

class SetCameraStateEvent final : public Skerrow::Globals::NextFrameEvent<SetCameraStateArgs> {
public:
    using Args = SetCameraStateArgs;
    using NextFrameEvent::NextFrameEvent;
};

class CameraStateSystem final : public Velloran::Install::ScriptableAsset, public hm::ecs::UpdateSystem {
public:
    struct Setup {
        SetCameraStateEvent* setCameraStateEvent = nullptr;  // optional
    };
    CameraStateSystem() = default;
    explicit CameraStateSystem(Setup setup) : setup_(setup) {}

    void ReadFields(hm::engine::AssetReader& reader) override;
    void OnUpdate(float deltaTime) override;

    CameraState GetCameraState() const { return state_; }

private:
    Setup setup_;
    CameraState state_ = CameraState::Enable;
};

}  // namespace BWK::Hollowmere::ECS::Code::Camera
