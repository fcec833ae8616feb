/*
 * Gives a rarity its table key: CreateModel looks rarity rows up by this text, so an unnamed value
 * 9 searches for "9".
 */
#include "meta/progression/ZombieCardRarity.h"

namespace BWK::Hollowmere::ECS::Code::ZombieCollection {

std::string RarityName(ZombieCardRarity rarity) {
    for (const auto& [name, member] : Skerrow::TabrelEditorV2::TabrelEnumNames<ZombieCardRarity>::values)
        if (member == rarity) return std::string(name);
    return std::to_string(static_cast<std::int32_t>(rarity));
}

}  // namespace BWK::Hollowmere::ECS::Code::ZombieCollection
