#include "battle/units/components/WorldContextAsset.h"

#include "platform/engine/assets/AssetReader.h"

namespace BWK::Hollowmere::ECS::Code::Simulation {

void WorldContextAsset::ReadFields(hm::engine::AssetReader& reader) {
    masks_.staticColliderLayerMask = reader.Int("staticColliderLayerMask", 0);
    masks_.zombieVisibilityLayerMask = reader.Int("zombieVisibilityLayerMask", 0);
    masks_.humansVisibilityLayerMask = reader.Int("humansVisibilityLayerMask", 0);
    bonePrefab_ = reader.OptionalAsset<hm::engine::SceneTemplate>("bonePrefab");
    boneCollectorPrefab_ = reader.OptionalAsset<hm::engine::SceneTemplate>("boneCollectorPrefab");
}

}  // namespace BWK::Hollowmere::ECS::Code::Simulation
