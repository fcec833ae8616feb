/*
 * Answers for bags stored as assets by passing their entries to a RandomDropBag, which works on
 * this builder's controller and counters, made for each call.
 */
#include "foundation/drops/builders/CountedRandomDropBuilderImpl.h"

namespace Velloran::DropSystem::DropBuilders {

bool CountedRandomDropBuilderImpl::HasDrop(const CountedRandomDropDefinition& definition) {
    return Bag().HasDrop(definition.drops, definition.autoReset);
}

Drop CountedRandomDropBuilderImpl::Build(const CountedRandomDropDefinition& definition) {
    return Bag().Build(definition.drops, "CountedRandomDropDefinition failed to calculate next drop");
}

}  // namespace Velloran::DropSystem::DropBuilders
