/*
 * Reads zombie card rewards and writes the title of a rarity-and-amount list. An inline definition
 * reads its entries one by one, each rarity name going through one shared lookup, and Title later
 * sums those entries. The wood chest kind carries no settings, so its Read leaves the reader
 * untouched.
 */
#include "meta/rewards/ZombieCardDropDefinitions.h"

#include <cstdint>

#include "platform/engine/assets/AssetReader.h"

namespace BWK::Hollowmere::ECS::Code::Rewards {

namespace {

ZombieCardRarity ReadRarity(const hm::engine::AssetReader& reader, std::string_view key) {
    const std::string name = reader.String(key, "Common");
    // Names match exactly, case included; a missing field counts as Common.
    for (const auto& [known, rarity] : Skerrow::TabrelEditorV2::TabrelEnumNames<ZombieCardRarity>::values)
        if (known == name) return rarity;
    reader.Fail(key, "unknown zombie card rarity '" + name + "'");
}

}  // namespace

std::shared_ptr<WoodChestZombieCardDropDefinition> WoodChestZombieCardDropDefinition::Read(
    const hm::engine::AssetReader&) {
    return std::make_shared<WoodChestZombieCardDropDefinition>();
}

std::string ZombieCardDropDefinition::Title() const {
    // Entries of one rarity add up, and 64-bit sums keep many 32-bit amounts from overflowing.
    std::int64_t total = 0;
    std::int64_t common = 0, rare = 0, epic = 0, legendary = 0;
    for (const Entry& entry : entries) {
        total += entry.amount;
        if (entry.rarity == ZombieCardRarity::Common) common += entry.amount;
        if (entry.rarity == ZombieCardRarity::Rare) rare += entry.amount;
        if (entry.rarity == ZombieCardRarity::Epic) epic += entry.amount;
        if (entry.rarity == ZombieCardRarity::Legendary) legendary += entry.amount;
    }
    std::string title = "Zombie Cards (x" + std::to_string(total) + ")";
    const std::pair<std::int64_t, const char*> parts[] = {
        {common, "common"}, {rare, "rare"}, {epic, "epic"}, {legendary, "legendary"}};
    // The table fixes the order, not the entries: Rare 10 and Common 30 give "Zombie Cards (x40),
    // 30 common, 10 rare", while Elder 5 alone gives "Zombie Cards (x5)".
    for (const auto& [sum, word] : parts)
        if (sum != 0) title += ", " + std::to_string(sum) + " " + word;
    return title;
}

std::shared_ptr<ZombieCardDropDefinition> ZombieCardDropDefinition::Read(const hm::engine::AssetReader& reader) {
    auto definition = std::make_shared<ZombieCardDropDefinition>();
    for (const hm::engine::AssetReader& entry : reader.Objects("entries"))
        definition->entries.push_back({.rarity = ReadRarity(entry, "rarity"), .amount = entry.Int("amount", 0)});
    return definition;
}

}  // namespace BWK::Hollowmere::ECS::Code::Rewards
