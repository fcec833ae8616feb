/*
 * Reads one champion card reward, rejecting an unknown mode, a rank out of range or a fixed card
 * without a key.
 */
#include "meta/rewards/MegaKnightCardDropDefinition.h"

#include "platform/engine/assets/AssetReader.h"

namespace BWK::Hollowmere::ECS::Code::Rewards {

std::shared_ptr<MegaKnightCardDropDefinition> MegaKnightCardDropDefinition::Read(const hm::engine::AssetReader& reader) {
    auto definition = std::make_shared<MegaKnightCardDropDefinition>();
    const std::string mode = reader.String("generationMode", "Random");
    if (mode == "Random") definition->generationMode = CardGenerationMode::Random;
    else if (mode == "Fixed") definition->generationMode = CardGenerationMode::Fixed;
    else reader.Fail("generationMode", "expected \"Random\" or \"Fixed\", not \"" + mode + "\"");
    definition->cardRarity = reader.Int("cardRarity", kMinRarity);
    // Checked in both modes, and both ends are allowed: 1 and 7 pass, 0 and 8 fail.
    if (definition->cardRarity < kMinRarity || definition->cardRarity > kMaxRarity)
        reader.Fail("cardRarity", "a card rank from 1 (Common) to 7 (Elder)");
    definition->fixedCardKey = reader.String("fixedCardKey", "");
    // A Random definition may leave the key out, and one that carries a key keeps it without
    // complaint.
    if (definition->generationMode == CardGenerationMode::Fixed && definition->fixedCardKey.empty())
        reader.Fail("fixedCardKey", "CardKey is required");
    return definition;
}

}  // namespace BWK::Hollowmere::ECS::Code::Rewards
