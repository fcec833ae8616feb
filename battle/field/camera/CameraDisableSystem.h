#pragma once
// Switches the world camera off while any entity of the world carries CameraDisableMarker (an
// opaque overlay covers the screen) and on again once none does; the camera is written only
// when it differs, and only while the scene has its single camera entity.
//
//   {"type": "CameraDisableSystem"}

#include "foundation/install/ScriptableAsset.h"
#include "platform/ecs/Filter.h"
#include "platform/ecs/System.h"

namespace BWK::Hollowmere::ECS::Code::Camera {

class CameraDisableSystem final : public Velloran::Install::ScriptableAsset, public hm::ecs::UpdateSystem {
public:
    void ReadFields(hm::engine::AssetReader&) override {}
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    hm::ecs::Filter* cameras_ = nullptr;
    hm::ecs::Filter* markers_ = nullptr;
};

}  // namespace BWK::Hollowmere::ECS::Code::Camera
