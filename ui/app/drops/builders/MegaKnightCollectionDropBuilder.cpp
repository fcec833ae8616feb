/*
 * Expands one collection key into a chest of chests of champion cards, and holds the category rule
 * that the single-card builder also uses. Build filters the inventory once, then repeats the same
 * keys for each rank, so two matching items give two cards in every inner chest.
 */
#include "ui/app/drops/builders/MegaKnightCollectionDropBuilder.h"

#include "ui/app/drops/DropItemTypes.h"
#include "ui/app/drops/handlers/MegaKnightCardDropHandler.h"

namespace BWK::Hollowmere::UI::Code::DropBuilders {

using DropHandlers::MegaKnightCardDropHandler;
using Velloran::DropSystem::Drop;

namespace {

constexpr std::int32_t kFirstBodyPart = 0;  // Helmet
constexpr std::int32_t kLastBodyPart = 5;   // Shoes

}  // namespace

bool IMegaKnightDropSource::IsDroppable(std::int32_t category) const {
    // Values outside 0 to 5 skip the rank test: at MegaKnightRank 0, category 6 can drop while
    // category 5 cannot.
    if (category < kFirstBodyPart || category > kLastBodyPart) return true;
    return MegaKnightRank() >= 1;
}

bool MegaKnightCollectionDropBuilder::HasDrop(const MegaKnightCollectionDropDefinition&) {
    // Tests the lock alone; matching items to the collection is left to Build.
    return champion_.ChampionRowRank() != 0;
}

Drop MegaKnightCollectionDropBuilder::Build(const MegaKnightCollectionDropDefinition& definition) {
    std::vector<std::string> keys;
    for (const auto& item : champion_.InventoryItems())
        if (champion_.IsDroppable(item.category) && item.collection == definition.collectionKey) keys.push_back(item.key);

    std::vector<Drop> ranks;
    ranks.reserve(MegaKnightCollectionDropDefinition::COLLECTION_COUNT);
    // Ranks start at 1 because the card handler's CheckDrop refuses anything lower.
    for (std::int32_t rank = 1; rank <= MegaKnightCollectionDropDefinition::COLLECTION_COUNT; ++rank) {
        std::vector<Drop> cards;
        cards.reserve(keys.size());
        for (const std::string& key : keys)
            cards.push_back(Drop::Int(DropItemTypes::kMegaKnightCard, MegaKnightCardDropHandler::Pack(key, rank), 1));
        ranks.push_back(Drop::LootBox(DropItemTypes::kChest, definition.collectionKey, std::move(cards)));
    }
    return Drop::LootBox(DropItemTypes::kChest, definition.collectionKey, std::move(ranks));
}

}  // namespace BWK::Hollowmere::UI::Code::DropBuilders
