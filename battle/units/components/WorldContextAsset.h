#pragma once
// The battle scene's shared furniture as an asset (type "WorldContext"): the physics layer masks
// the unit rules read (WorldContext.h) and the bone view templates.
//
//   {"type": "WorldContext", "staticColliderLayerMask": 256, "zombieVisibilityLayerMask": 256,
//    "humansVisibilityLayerMask": 256, "bonePrefab": "units/Bone", "boneCollectorPrefab": null}
//
// The masks default to 0; a template left out or null is none.

#include <memory>

#include "battle/units/components/WorldContext.h"
#include "foundation/install/ScriptableAsset.h"
#include "platform/engine/scene/SceneTemplate.h"

namespace BWK::Hollowmere::ECS::Code::Simulation {

class WorldContextAsset final : public Velloran::Install::ScriptableAsset {
public:
    static constexpr const char* kTypeName = "WorldContext";

    void ReadFields(hm::engine::AssetReader& reader) override;

    const WorldContext& Masks() const { return masks_; }
    const std::shared_ptr<const hm::engine::SceneTemplate>& BonePrefab() const { return bonePrefab_; }
    const std::shared_ptr<const hm::engine::SceneTemplate>& BoneCollectorPrefab() const { return boneCollectorPrefab_; }

private:
    WorldContext masks_{};
    std::shared_ptr<const hm::engine::SceneTemplate> bonePrefab_;
    std::shared_ptr<const hm::engine::SceneTemplate> boneCollectorPrefab_;
};

}  // namespace BWK::Hollowmere::ECS::Code::Simulation
