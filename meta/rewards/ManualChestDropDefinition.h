#pragma once
// A chest put together by hand from other definition assets:
//
//   {"kind": "dropDefinition", "type": "ManualChestDropDefinition", "dropType": "Chest",
//    "chestKey": "Wood_Chest", "drops": ["drops/Bones_Level", "drops/Gems_5", "drops/WoodChestCards"]}
//
// "Chest" makes a loot box "chest" keyed `chestKey` (the key the chest scene shows; it must not be
// empty); "Combine" combines the built drops (one stays itself, several become a "list").

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/drops/ScriptableDropDefinition.h"

namespace BWK::Hollowmere::ECS::Code::Rewards {

enum class DropType : std::int32_t { Chest = 0, Combine = 1 };

class ManualChestDropDefinition : public Velloran::DropSystem::ScriptableDropDefinition {
public:
    DropType dropType = DropType::Chest;
    std::string chestKey;
    std::vector<std::shared_ptr<const Velloran::DropSystem::ScriptableDropDefinition>> drops;  // assets

    // A "Chest" without a key is an asset error.
    static std::shared_ptr<ManualChestDropDefinition> Read(const hm::engine::AssetReader& reader);
};

}  // namespace BWK::Hollowmere::ECS::Code::Rewards
