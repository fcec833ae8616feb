#pragma once
// A whole champion equipment collection as one reward (its builder is
// ui/app/drops/builders/MegaKnightCollectionDropBuilder.h):
//
//   {"kind": "dropDefinition", "type": "MegaKnightCollectionDropDefinition", "collectionKey": "Iron"}

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/drops/ScriptableDropDefinition.h"

namespace BWK::Hollowmere::ECS::Code::Rewards {

class MegaKnightCollectionDropDefinition : public Velloran::DropSystem::ScriptableDropDefinition {
public:
    static constexpr std::int32_t COLLECTION_COUNT = 7;  // ranks in a collection

    std::string collectionKey;

    static std::shared_ptr<MegaKnightCollectionDropDefinition> Read(const hm::engine::AssetReader& reader);
};

}  // namespace BWK::Hollowmere::ECS::Code::Rewards
