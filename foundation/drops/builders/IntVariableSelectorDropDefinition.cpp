/*
 * Holds the entries from which a variable's value selects, and reads them from data. The entries
 * have no counters themselves, so the listed keys are only those of their nested definitions,
 * across all entries and not just the one selected now.
 */
#include "foundation/drops/builders/IntVariableSelectorDropDefinition.h"

#include "foundation/drops/DropDefinitionTypes.h"

namespace Velloran::DropSystem::DropBuilders {

void IntVariableSelectorDropDefinition::OnValidate() {
    for (Entry& entry : entries)
        if (entry.drop) entry.drop->OnValidate();
}

std::vector<std::string> IntVariableSelectorDropDefinition::EnumerateUsedGuids() const {
    std::vector<std::string> guids;
    for (const Entry& entry : entries) {
        if (!entry.drop) continue;
        for (std::string& nested : entry.drop->EnumerateUsedGuids()) guids.push_back(std::move(nested));
    }
    return guids;
}

std::shared_ptr<IntVariableSelectorDropDefinition> IntVariableSelectorDropDefinition::Read(
    const hm::engine::AssetReader& reader) {
    auto definition = std::make_shared<IntVariableSelectorDropDefinition>();
    definition->variable = DropDefinitionTypes::ReadIntVariable(reader, "variable");
    // Entries keep the order of the data and are not sorted, which matters because the last match
    // wins. One without "fromValue" starts at 0 and so never matches a negative value.
    for (const hm::engine::AssetReader& e : reader.Objects("entries"))
        definition->entries.push_back(
            {.fromValue = e.Int("fromValue", 0), .drop = DropDefinitionTypes::ReadInline(e, "drop")});
    return definition;
}

}  // namespace Velloran::DropSystem::DropBuilders
