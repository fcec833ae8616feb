/*
 * Reads the three layer masks, then the two bone templates through one lambda, so both treat an
 * absent or null key alike.
 */
#include "battle/units/components/WorldContextAsset.h"

#include "platform/engine/assets/AssetReader.h"

namespace BWK::Hollowmere::ECS::Code::Simulation {

void WorldContextAsset::ReadFields(hm::engine::AssetReader& reader) {
    masks_.staticColliderLayerMask = reader.Int("staticColliderLayerMask", 0);
    masks_.zombieVisibilityLayerMask = reader.Int("zombieVisibilityLayerMask", 0);
    masks_.humansVisibilityLayerMask = reader.Int("humansVisibilityLayerMask", 0);
    const auto view = [&reader](const char* key) -> std::shared_ptr<const hm::engine::SceneTemplate> {
        if (!reader.Has(key)) return nullptr;
        // Has also reports a key whose value is null, so null is caught here before Asset would
        // try to resolve it.
        if (reader.Json()[key].is_null()) {
            reader.Skip(key);  // none
            return nullptr;
        }
        return reader.Asset<hm::engine::SceneTemplate>(key);
    };
    bonePrefab_ = view("bonePrefab");
    boneCollectorPrefab_ = view("boneCollectorPrefab");
}

}  // namespace BWK::Hollowmere::ECS::Code::Simulation
