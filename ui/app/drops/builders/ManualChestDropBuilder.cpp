/*
 * Delegates every nested definition to the drop controller and wraps or merges what comes back.
 */
#include "ui/app/drops/builders/ManualChestDropBuilder.h"

#include <vector>

#include "foundation/drops/DropUtils.h"

namespace BWK::Hollowmere::UI::Code::DropBuilders {

using Velloran::DropSystem::Drop;

bool ManualChestDropBuilder::HasDrop(const ManualChestDropDefinition& definition) {
    for (const auto& drop : definition.drops)
        if (controller_.HasDrop(drop.get())) return true;
    return false;
}

Drop ManualChestDropBuilder::Build(const ManualChestDropDefinition& definition) {
    std::vector<Drop> built;
    built.reserve(definition.drops.size());
    // HasDrop passes as soon as one entry has a drop, so the others must be asked again here
    // before they are built.
    for (const auto& drop : definition.drops)
        if (controller_.HasDrop(drop.get())) built.push_back(controller_.BuildDrop(drop.get()));
    // A chest gets its box and key here; any other dropType is merged by Combine.
    if (definition.dropType == DropType::Chest) return Drop::LootBox(DropItemTypes::kChest, definition.chestKey, std::move(built));
    return Velloran::DropSystem::DropUtils::Combine(built);
}

}  // namespace BWK::Hollowmere::UI::Code::DropBuilders
