/*
 * Reads, normalises and describes a bag whose entries refer to other definition assets. Those
 * assets are shared and held as const, so normalising and listing keys stop at the entries
 * themselves.
 */
#include "foundation/drops/builders/CountedRandomDropDefinition.h"

#include <algorithm>

#include "foundation/drops/DropDefinitionTypes.h"

namespace Velloran::DropSystem::DropBuilders {

void CountedRandomDropDefinition::OnValidate() {
    for (Entry& entry : drops) {
        // The floor is 1 here, while the inline bag allows 0: a count of 0 or -4 becomes 1, so an
        // entry cannot be switched off by its count.
        entry.count = std::max(1, entry.count);
        if (entry.guid.empty()) entry.guid = hm::core::NewGuid();
    }
}

std::vector<std::string> CountedRandomDropDefinition::EnumerateUsedGuids() const {
    std::vector<std::string> guids;
    for (const Entry& entry : drops) guids.push_back(entry.guid);
    return guids;
}

std::string CountedRandomDropDefinition::Title() const {
    // 64 bits, so that large counts cannot overflow the sum.
    std::int64_t total = 0;
    for (const Entry& entry : drops) total += entry.count;
    return "Bag Drops (x" + std::to_string(total) + ")";
}

std::shared_ptr<CountedRandomDropDefinition> CountedRandomDropDefinition::Read(const hm::engine::AssetReader& reader) {
    auto definition = std::make_shared<CountedRandomDropDefinition>();
    definition->autoReset = reader.Bool("autoReset", true);
    for (const hm::engine::AssetReader& e : reader.Objects("drops")) {
        Entry entry{.guid = e.String("guid"), .count = e.Int("count", 1), .drop = nullptr};
        // A key generated at load would change with each run and lose the stored count, so an
        // empty one is reported instead.
        if (entry.guid.empty()) e.Fail("guid", "needs the entry's counter key");
        entry.drop = DropDefinitionTypes::ReadAsset(e, "drop");
        definition->drops.push_back(std::move(entry));
    }
    return definition;
}

}  // namespace Velloran::DropSystem::DropBuilders
