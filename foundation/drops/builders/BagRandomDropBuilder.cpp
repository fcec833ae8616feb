/*
 * Answers for inline bags by passing their entries to a RandomDropBag made for each call.
 */
#include "foundation/drops/builders/BagRandomDropBuilder.h"

namespace Velloran::DropSystem::DropBuilders {

bool BagRandomDropBuilder::HasDrop(const BagRandomDropDefinition& definition) {
    // An empty bag is settled here, without reading a counter.
    if (definition.drops.empty()) return false;
    return Bag().HasDrop(definition.drops, definition.autoReset);
}

Drop BagRandomDropBuilder::Build(const BagRandomDropDefinition& definition) {
    return Bag().Build(definition.drops, "BagRandomDropDefinition failed to calculate next drop");
}

}  // namespace Velloran::DropSystem::DropBuilders
