#pragma once
// One champion card as a reward (its builder is ui/app/drops/builders/MegaKnightCardDropBuilder.h):
//
//   {"kind": "dropDefinition", "type": "MegaKnightCardDropDefinition", "generationMode": "Fixed",
//    "cardRarity": 1, "fixedCardKey": "Knight_Blade"}
//
// "generationMode": "Random" (default: any droppable item) or "Fixed" (`fixedCardKey`, required
// then); "cardRarity": the card's rank, 1 (Common) to 7 (Elder), default 1.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/drops/ScriptableDropDefinition.h"

namespace BWK::Hollowmere::ECS::Code::Rewards {

enum class CardGenerationMode : std::int32_t { Random = 0, Fixed = 1 };

class MegaKnightCardDropDefinition : public Velloran::DropSystem::ScriptableDropDefinition {
public:
    static constexpr std::int32_t kMinRarity = 1;  // Common
    static constexpr std::int32_t kMaxRarity = 7;  // Elder

    CardGenerationMode generationMode = CardGenerationMode::Random;
    std::int32_t cardRarity = kMinRarity;
    std::string fixedCardKey;

    std::int32_t CardRank() const { return cardRarity; }

    static std::shared_ptr<MegaKnightCardDropDefinition> Read(const hm::engine::AssetReader& reader);
};

}  // namespace BWK::Hollowmere::ECS::Code::Rewards
