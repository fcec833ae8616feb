/*
 * Flattens nested drops into their leaves by recursion, and wraps several drops into one loot box,
 * which GetAllDrops can flatten again.
 */
#include "foundation/drops/DropUtils.h"

namespace Velloran::DropSystem {
namespace {

void AddLeaves(const Drop& drop, std::vector<Drop>& leaves) {
    if (drop.AmountType() != DropAmountType::LootBox) {
        leaves.push_back(drop);
        return;
    }
    for (const Drop& child : drop.LootBoxDrops()) AddLeaves(child, leaves);
}

}  // namespace

std::vector<Drop> DropUtils::GetAllDrops(const Drop& drop) {
    std::vector<Drop> leaves;
    AddLeaves(drop, leaves);
    return leaves;
}

Drop DropUtils::Combine(const std::vector<Drop>& drops) {
    if (drops.size() == 1) return drops.front();
    return Drop::LootBox("list", "list", drops);
}

Drop DropUtils::Combine(const DropArray& drops) {
    // A null array is not read here; it goes on to the loot box with the same names.
    if (drops && drops->size() == 1) return drops->front();
    return Drop::LootBox("list", "list", drops);
}

}  // namespace Velloran::DropSystem
