/*
 * Builds zombie card drops in two ways: from one random draw that fixes the count per rarity, or
 * from a list of entries that name a rarity and an amount. Both get the droppable keys from the
 * card table through DroppableZombieCards, which collects them anew on each call. Nothing picked
 * in HasDrop is kept for Build, so Build copes by itself with a rarity that has no card.
 */
#include "ui/app/drops/builders/ZombieCardDropBuilders.h"

#include <algorithm>
#include <map>
#include <utility>

#include "foundation/drops/DropUtils.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/reactive/UntrackedScope.h"
#include "ui/app/drops/DropItemTypes.h"

namespace BWK::Hollowmere::UI::Code::DropBuilders {

using Velloran::DropSystem::Drop;

namespace {

constexpr const char* kTag = "ZombieCardDrops";

}  // namespace

// ---- DroppableZombieCards ----

std::vector<std::string> DroppableZombieCards::Keys(ZombieCardRarity rarity) const {
    std::vector<std::string> keys;
    for (const auto* card : cards_.Values())
        if (card->Rarity() == rarity && card->CanDropFromChest()) keys.push_back(card->Key());
    return keys;
}

std::optional<std::string> DroppableZombieCards::Pick(ZombieCardRarity rarity) const {
    const std::vector<std::string> keys = Keys(rarity);
    // Must come before the draw, which needs at least one key to index.
    if (keys.empty()) return std::nullopt;
    return keys[static_cast<size_t>(hm::core::Rng().Range(static_cast<int>(keys.size())))];
}

// ---- Wood chest ----

WoodChestZombieCardDropBuilder::Counts WoodChestZombieCardDropBuilder::Decide(
    float x, const std::function<bool(ZombieCardRarity)>& canDrop) {
    // The order of these tests matters: epics depend on legendaries, uncommons on rares, and
    // commons on both uncommons and rares. With every rarity droppable, x = 10 gives 2 rares and 3
    // commons, x = 40 gives 2 uncommons and 3 commons, and x = 60 gives 5 commons.
    Counts counts;
    // The range test stands before canDrop, so a rarity the draw does not reach costs no card pick
    // and no random number.
    if (x < 0.1f && canDrop(ZombieCardRarity::Legendary)) counts.legendaries = 1;
    if (counts.legendaries == 0 && x < 1 && canDrop(ZombieCardRarity::Epic)) counts.epics = 1;
    if (x < 25 && canDrop(ZombieCardRarity::Rare)) counts.rares = x < 15 ? 2 : 1;
    // Looks at the rares granted, not at x: if x = 10 but no rare can drop, this still gives 2
    // uncommons.
    if (counts.rares == 0 && x < 50 && canDrop(ZombieCardRarity::Uncommon)) counts.uncommons = 2;
    // Rares and uncommons are never granted together, so at most 2 is subtracted and the commons
    // come to 3, 4 or 5.
    if (canDrop(ZombieCardRarity::Common)) counts.commons = std::max(1, 5 - counts.uncommons - counts.rares);
    return counts;
}

bool WoodChestZombieCardDropBuilder::HasDrop(const WoodChestZombieCardDropDefinition&) {
    hm::reactive::UntrackedScope untracked;
    if (!cards_.UseZombieCollection()) return false;
    // Only the commons come whatever the draw: without one a draw could give an empty chest.
    if (!droppable_.Keys(ZombieCardRarity::Common).empty()) {
        // Rearms the warning: a lasting shortage is logged once however often this is asked, and a
        // new shortage later is logged again.
        warned_ = false;
        return true;
    }
    if (!warned_) hm::core::Log::Warning(kTag, "No common zombie card can drop: the wood chest has no drop");
    warned_ = true;
    return false;
}

Drop WoodChestZombieCardDropBuilder::Build(const WoodChestZombieCardDropDefinition&) {
    hm::reactive::UntrackedScope untracked;
    // The one draw serves all rarities, so rare results stack: x = 0.05 passes both the legendary
    // and the rare test.
    const float x = hm::core::Rng().Value() * kDrawRange;
    const Counts counts = Decide(x, [this](ZombieCardRarity rarity) { return droppable_.Pick(rarity).has_value(); });
    const std::pair<ZombieCardRarity, std::int32_t> grants[] = {{ZombieCardRarity::Common, counts.commons},
                                                                {ZombieCardRarity::Uncommon, counts.uncommons},
                                                                {ZombieCardRarity::Rare, counts.rares},
                                                                {ZombieCardRarity::Epic, counts.epics},
                                                                {ZombieCardRarity::Legendary, counts.legendaries}};
    std::vector<Drop> drops;
    for (const auto& [rarity, count] : grants) {
        if (count == 0) continue;
        // The count becomes the amount of one picked key: 3 commons are one drop of 3 for a single
        // card, not three different cards.
        if (std::optional<std::string> key = droppable_.Pick(rarity))
            drops.push_back(Drop::Int(DropItemTypes::kZombieCard, std::move(*key), count));
    }
    return Velloran::DropSystem::DropUtils::Combine(drops);
}

// ---- Entries ----

bool ZombieCardDropBuilder::HasDrop(const ZombieCardDropDefinition& definition) {
    hm::reactive::UntrackedScope untracked;
    if (!cards_.UseZombieCollection()) return false;
    for (const auto& entry : definition.entries)
        if (droppable_.Keys(entry.rarity).empty()) return false;
    return true;
}

Drop ZombieCardDropBuilder::Build(const ZombieCardDropDefinition& definition) {
    hm::reactive::UntrackedScope untracked;
    std::map<ZombieCardRarity, size_t> wanted;
    // A new key starts at 0, so two rare entries and one epic give 2 and 1. The entries' amounts
    // play no part in this count.
    for (const auto& entry : definition.entries) ++wanted[entry.rarity];

    std::map<ZombieCardRarity, std::vector<std::string>> picks;
    for (const auto& [rarity, count] : wanted) {
        std::vector<std::string> keys = droppable_.Keys(rarity);
        if (keys.empty()) {
            hm::core::Log::Warning(kTag, "No " + ECS::Code::ZombieCollection::RarityName(rarity) +
                                             " zombie card can drop: its entries give nothing");
            // Leaves picks without a list for this rarity, which the last loop takes as nothing to
            // give.
            continue;
        }
        // A fresh random value per key, then keys by value: a shuffle.
        std::vector<std::pair<float, std::string>> shuffled;
        // The strings are moved out, so keys must not be read after this loop.
        for (std::string& key : keys) shuffled.emplace_back(hm::core::Rng().Value(), std::move(key));
        std::stable_sort(shuffled.begin(), shuffled.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<std::string>& chosen = picks[rarity];
        for (size_t i = 0; i < shuffled.size() && chosen.size() < count; ++i) chosen.push_back(shuffled[i].second);
        // Runs only when entries outnumber cards: with 2 cards and 3 entries, the first two picks
        // are the distinct cards and the third is a new draw from both.
        while (chosen.size() < count)
            chosen.push_back(shuffled[static_cast<size_t>(hm::core::Rng().Range(static_cast<int>(shuffled.size())))].second);
    }

    std::vector<Drop> drops;
    for (const auto& entry : definition.entries) {
        // Entries take their card from the front of the list in definition order, and the erase
        // below makes the next entry of that rarity take the following one. Each list was filled
        // to its number of entries, so it does not run out early.
        auto found = picks.find(entry.rarity);
        if (found == picks.end() || found->second.empty()) continue;
        drops.push_back(Drop::Int(DropItemTypes::kZombieCard, found->second.front(), entry.amount));
        found->second.erase(found->second.begin());
    }
    return Velloran::DropSystem::DropUtils::Combine(drops);
}

}  // namespace BWK::Hollowmere::UI::Code::DropBuilders
