#pragma once
// Builders of zombie cards (ZombieCardDropDefinitions.h), over the card table model. A card can
// drop when its `CanDropFromChest` holds; picks are uniform among those of a rarity, in table
// order, from `hm::core::Rng()`.
//
// Wood chest: one draw x in [0, 100] decides every rarity (`Decide`):
//   legendary  x < 0.1 and a legendary can drop: 1
//   epic       no legendary, x < 1 and an epic can drop: 1
//   rare       x < 25 and a rare can drop: 2 when x < 15, else 1
//   uncommon   no rare, x < 50 and an uncommon can drop: 2
//   common     a common can drop: max(1, 5 - uncommons - rares)
// Each test picks a card, and each grant picks again (they may differ). One drop per granted
// rarity, common first, combined.
//
// Entries: each entry names a rarity and its points; the entries of one rarity get distinct
// cards while the rarity has enough (shuffled), repeats only beyond that.
//
// Both need the collection switch (`ZombieCardsModel::UseZombieCollection`). Rather than a
// chest that could come out empty, the wood chest has no drop while no common card can drop (the
// commons are the only cards every draw grants) and says so once; the entries have none while a
// rarity of theirs has no card, and a build that meets such a rarity anyway warns and leaves its
// entries out.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/drops/DropBuilder.h"
#include "meta/progression/ZombieCardsModel.h"
#include "meta/rewards/ZombieCardDropDefinitions.h"

namespace BWK::Hollowmere::UI::Code::DropBuilders {

using ECS::Code::Rewards::WoodChestZombieCardDropDefinition;
using ECS::Code::Rewards::ZombieCardDropDefinition;
using ECS::Code::Rewards::ZombieCardRarity;

// Picks among the cards of a rarity that can drop.
class DroppableZombieCards {
public:
    explicit DroppableZombieCards(const ECS::Code::ZombieCollection::ZombieCardsModel& cards) : cards_(cards) {}
    // Their keys, in table order.
    std::vector<std::string> Keys(ZombieCardRarity rarity) const;
    // One of them, uniformly; none when there is none.
    std::optional<std::string> Pick(ZombieCardRarity rarity) const;

private:
    const ECS::Code::ZombieCollection::ZombieCardsModel& cards_;
};

class WoodChestZombieCardDropBuilder final
    : public Velloran::DropSystem::DropBuilder<WoodChestZombieCardDropDefinition> {
public:
    struct Counts {
        std::int32_t commons = 0, uncommons = 0, rares = 0, epics = 0, legendaries = 0;
        friend bool operator==(const Counts&, const Counts&) = default;
    };
    static constexpr float kDrawRange = 100;

    explicit WoodChestZombieCardDropBuilder(const ECS::Code::ZombieCollection::ZombieCardsModel& cards)
        : cards_(cards), droppable_(cards) {}

    // The counts for the draw `x`; `canDrop` tests a rarity (and may draw a card for the test).
    static Counts Decide(float x, const std::function<bool(ZombieCardRarity)>& canDrop);

protected:
    bool HasDrop(const WoodChestZombieCardDropDefinition& definition) override;
    Velloran::DropSystem::Drop Build(const WoodChestZombieCardDropDefinition& definition) override;

private:
    const ECS::Code::ZombieCollection::ZombieCardsModel& cards_;
    DroppableZombieCards droppable_;
    bool warned_ = false;
};

class ZombieCardDropBuilder final : public Velloran::DropSystem::DropBuilder<ZombieCardDropDefinition> {
public:
    explicit ZombieCardDropBuilder(const ECS::Code::ZombieCollection::ZombieCardsModel& cards)
        : cards_(cards), droppable_(cards) {}

protected:
    bool HasDrop(const ZombieCardDropDefinition& definition) override;
    Velloran::DropSystem::Drop Build(const ZombieCardDropDefinition& definition) override;

private:
    const ECS::Code::ZombieCollection::ZombieCardsModel& cards_;
    DroppableZombieCards droppable_;
};

}  // namespace BWK::Hollowmere::UI::Code::DropBuilders
