/*
 * Reads the one field of a whole-collection reward, its key, as plain text; whether such a
 * collection exists is not checked here.
 */
#include "meta/rewards/MegaKnightCollectionDropDefinition.h"

#include "platform/engine/assets/AssetReader.h"

namespace BWK::Hollowmere::ECS::Code::Rewards {

std::shared_ptr<MegaKnightCollectionDropDefinition> MegaKnightCollectionDropDefinition::Read(
    const hm::engine::AssetReader& reader) {
    auto definition = std::make_shared<MegaKnightCollectionDropDefinition>();
    definition->collectionKey = reader.String("collectionKey");
    return definition;
}

}  // namespace BWK::Hollowmere::ECS::Code::Rewards
