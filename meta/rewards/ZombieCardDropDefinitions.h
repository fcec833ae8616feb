#pragma once
// The drop definitions of zombie cards:
//
//   assets/drops/Wood_Chest_Cards.json:
//   {"kind": "dropDefinition", "type": "WoodChestZombieCardDropDefinition"}
//
//   inline, inside another definition:
//   {"type": "ZombieCardDropDefinition", "entries": [{"rarity": "Rare", "amount": 10}, {"rarity": "Common", "amount": 30}]}
//
// A wood chest decides its cards by one draw (ZombieCardDropBuilders.h); an entries definition
// gives one card of each entry's rarity with the entry's points. Rarities are the card rarity
// names ("Common" ... "Elder").

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/drops/IDropDefinition.h"
#include "foundation/drops/ScriptableDropDefinition.h"
#include "meta/progression/ZombieCardRarity.h"

namespace BWK::Hollowmere::ECS::Code::Rewards {

using ZombieCardRarity = ECS::Code::ZombieCollection::ZombieCardRarity;

class WoodChestZombieCardDropDefinition : public Velloran::DropSystem::ScriptableDropDefinition {
public:
    static std::shared_ptr<WoodChestZombieCardDropDefinition> Read(const hm::engine::AssetReader& reader);
};

class ZombieCardDropDefinition : public Velloran::DropSystem::IDropDefinition {
public:
    struct Entry {
        ZombieCardRarity rarity = ZombieCardRarity::Common;
        std::int32_t amount = 0;  // card points
    };
    std::vector<Entry> entries;

    void OnValidate() override {}
    std::vector<std::string> EnumerateUsedGuids() const override { return {}; }
    // "Zombie Cards (x{total}){parts}": the total points, then ", {sum} {word}" for the common,
    // rare, epic and legendary entries with points (the other rarities count in the total only).
    std::string Title() const;

    static std::shared_ptr<ZombieCardDropDefinition> Read(const hm::engine::AssetReader& reader);
};

}  // namespace BWK::Hollowmere::ECS::Code::Rewards
