#pragma once
// A whole champion equipment collection as one reward: for each rank 1 to COLLECTION_COUNT a
// "chest" loot box (keyed by the collection) holding one "mega_knight_card" per droppable item of
// the collection at that rank ("key$rank", amount 1), all inside one outer "chest" of the same key.
//
// The definition is meta/rewards/MegaKnightCollectionDropDefinition.h.
//
// What it needs of the champion is the small `IMegaKnightDropSource` (the champion's inventory
// model provides it): whether the champion is unlocked (its row's rank is not 0: otherwise there
// is no drop), its current rank, and the inventory item rows. An item of a body-part category
// (Helmet 0 ... Shoes 5) can drop once the champion's rank is at least 1; any other category
// always can.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/drops/DropBuilder.h"
#include "meta/rewards/MegaKnightCollectionDropDefinition.h"

namespace BWK::Hollowmere::UI::Code::DropBuilders {

using MegaKnightCollectionDropDefinition = ECS::Code::Rewards::MegaKnightCollectionDropDefinition;

class IMegaKnightDropSource {
public:
    struct InventoryItem {
        std::string key{};
        std::int32_t category = 0;  // Helmet 0, Weapon 1, Shield 2, Body 3, Cape 4, Shoes 5, or another value
        std::string collection{};
    };

    virtual ~IMegaKnightDropSource() = default;
    // The rank of the champion's row ("Mega_Knight"); 0 while the champion is locked.
    virtual std::int32_t ChampionRowRank() const = 0;
    // The inventory's `MegaKnightRank`.
    virtual std::int32_t MegaKnightRank() const = 0;
    // The inventory item rows, in table order.
    virtual std::vector<InventoryItem> InventoryItems() const = 0;

    // Whether an item of `category` can drop now.
    bool IsDroppable(std::int32_t category) const;
};

class MegaKnightCollectionDropBuilder final
    : public Velloran::DropSystem::DropBuilder<MegaKnightCollectionDropDefinition> {
public:
    explicit MegaKnightCollectionDropBuilder(const IMegaKnightDropSource& champion) : champion_(champion) {}

protected:
    bool HasDrop(const MegaKnightCollectionDropDefinition& definition) override;
    Velloran::DropSystem::Drop Build(const MegaKnightCollectionDropDefinition& definition) override;

private:
    const IMegaKnightDropSource& champion_;
};

}  // namespace BWK::Hollowmere::UI::Code::DropBuilders
