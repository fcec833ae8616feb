/*
 * Settles on one champion card key, fixed or random, and packs it with the definition's rank into
 * a single drop. HasDrop and Build both go through DroppableKeys in random mode, and it reads the
 * inventory afresh on each call. Build therefore tests for an empty list itself instead of relying
 * on an earlier HasDrop.
 */
#include "ui/app/drops/builders/MegaKnightCardDropBuilder.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Random.h"
#include "ui/app/drops/DropItemTypes.h"
#include "ui/app/drops/handlers/MegaKnightCardDropHandler.h"

namespace BWK::Hollowmere::UI::Code::DropBuilders {

using DropHandlers::MegaKnightCardDropHandler;
using ECS::Code::Rewards::CardGenerationMode;
using Velloran::DropSystem::Drop;

std::vector<std::string> MegaKnightCardDropBuilder::DroppableKeys() const {
    std::vector<std::string> keys;
    for (const auto& item : champion_.InventoryItems())
        if (champion_.IsDroppable(item.category)) keys.push_back(item.key);
    return keys;
}

bool MegaKnightCardDropBuilder::HasDrop(const MegaKnightCardDropDefinition& definition) {
    // A locked champion blocks fixed cards too, which is why this comes before the mode is looked
    // at.
    if (champion_.ChampionRowRank() == 0) return false;
    // A random card from an empty list would have no key: say so before the chest is built.
    return definition.generationMode == CardGenerationMode::Fixed || !DroppableKeys().empty();
}

Drop MegaKnightCardDropBuilder::Build(const MegaKnightCardDropDefinition& definition) {
    std::string key = definition.fixedCardKey;
    if (definition.generationMode == CardGenerationMode::Random) {
        const std::vector<std::string> keys = DroppableKeys();
        if (keys.empty()) throw hm::core::InvalidOperationException("MegaKnightCardDropBuilder: no champion item can drop");
        // The draw is used directly as an index, so the list must not be empty here: three keys
        // need a value from 0 to 2.
        key = keys[static_cast<size_t>(hm::core::Rng().Range(static_cast<int>(keys.size())))];
    }
    return Drop::Int(DropItemTypes::kMegaKnightCard, MegaKnightCardDropHandler::Pack(key, definition.CardRank()), 1);
}

}  // namespace BWK::Hollowmere::UI::Code::DropBuilders
