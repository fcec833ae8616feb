/*
 * Reads, normalises and describes a bag written inside another definition. The bag owns its nested
 * definitions, so normalising and listing counter keys both recurse into them, skipping entries
 * without one. Read stores counts as given; raising negative ones to 0 is left to OnValidate.
 */
#include "foundation/drops/builders/BagRandomDropDefinition.h"

#include <algorithm>

#include "foundation/drops/DropDefinitionTypes.h"

namespace Velloran::DropSystem::DropBuilders {

void BagRandomDropDefinition::OnValidate() {
    for (Entry& entry : drops) {
        entry.count = std::max(0, entry.count);
        // Only an empty guid is replaced: a new one would cut the entry off from the count stored
        // under the old key.
        if (entry.guid.empty()) entry.guid = hm::core::NewGuid();
        if (entry.drop) entry.drop->OnValidate();
    }
}

std::vector<std::string> BagRandomDropDefinition::EnumerateUsedGuids() const {
    std::vector<std::string> guids;
    for (const Entry& entry : drops) {
        guids.push_back(entry.guid);
        if (!entry.drop) continue;
        for (std::string& nested : entry.drop->EnumerateUsedGuids()) guids.push_back(std::move(nested));
    }
    return guids;
}

std::string BagRandomDropDefinition::Title() const {
    // Summed in 64 bits, since two counts of 2000000000 already exceed the 32-bit range.
    std::int64_t total = 0;
    for (const Entry& entry : drops) total += entry.count;
    return "Bag Drops (x" + std::to_string(total) + ")";
}

std::shared_ptr<BagRandomDropDefinition> BagRandomDropDefinition::Read(const hm::engine::AssetReader& reader) {
    auto definition = std::make_shared<BagRandomDropDefinition>();
    definition->autoReset = reader.Bool("autoReset", true);
    for (const hm::engine::AssetReader& e : reader.Objects("drops")) {
        // Setting `guid` explicitly keeps Entry's default from generating one, which would hide an
        // empty key from the check below.
        Entry entry{.guid = e.String("guid"), .count = e.Int("count", 1), .drop = nullptr};
        if (entry.guid.empty()) e.Fail("guid", "needs the entry's counter key");
        entry.drop = DropDefinitionTypes::ReadInline(e, "drop");
        definition->drops.push_back(std::move(entry));
    }
    return definition;
}

}  // namespace Velloran::DropSystem::DropBuilders
