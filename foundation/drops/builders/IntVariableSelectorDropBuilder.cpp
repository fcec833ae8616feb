/*
 * Picks a nested definition by the current value of a variable and passes the question or the
 * build on to the controller. HasDrop and Build each select afresh, so a variable that changes
 * between them can lead to a different entry.
 */
#include "foundation/drops/builders/IntVariableSelectorDropBuilder.h"

#include "foundation/drops/NoDropException.h"
#include "foundation/globals/GlobalVariables.h"
#include "platform/core/Exceptions.h"

namespace Velloran::DropSystem::DropBuilders {

const IntVariableSelectorDropDefinition::Entry* IntVariableSelectorDropBuilder::Select(
    const IntVariableSelectorDropDefinition& definition) {
    if (definition.variable == nullptr) throw hm::core::ArgumentNullException("variable");
    const std::int32_t value = definition.variable->Value();
    const IntVariableSelectorDropDefinition::Entry* selected = nullptr;
    // Later matches overwrite earlier ones, so entries belong in ascending order: with 0, 10, 20
    // and value 12 the entry at 10 wins, but with 10, 0 it is the one at 0.
    for (const auto& entry : definition.entries)
        if (entry.fromValue <= value) selected = &entry;
    return selected;
}

bool IntVariableSelectorDropBuilder::HasDrop(const IntVariableSelectorDropDefinition& definition) {
    const auto* entry = Select(definition);
    return entry != nullptr && controller_.HasDrop(entry->drop.get());
}

Drop IntVariableSelectorDropBuilder::Build(const IntVariableSelectorDropDefinition& definition) {
    const auto* entry = Select(definition);
    if (entry == nullptr) throw NoDropException(definition);
    return controller_.BuildDrop(entry->drop.get());
}

}  // namespace Velloran::DropSystem::DropBuilders
