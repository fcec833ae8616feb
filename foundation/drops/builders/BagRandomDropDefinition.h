#pragma once
// An inline weighted bag drawn without replacement (BagRandomDropBuilder): each entry may be drawn
// `count` times per cycle; with `autoReset` the bag refills once every entry is used up or blocked.
//
//   {"type": "BagRandomDropDefinition", "autoReset": true, "drops": [
//     {"guid": "0f6b2a61-3c5d-4e8f-9a1b-2c3d4e5f6a7b", "count": 2, "drop": {"type": "CustomAssetDropDefinition",
//     "drop": "drops/Gems50"}}]}
//
// Every entry's "guid" is required: it is the key of the entry's draw counter in the preferences,
// so it must stay the same from run to run.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/drops/IDropDefinition.h"
#include "platform/core/Guid.h"

namespace hm::engine {
class AssetReader;
}

namespace Velloran::DropSystem::DropBuilders {

class BagRandomDropDefinition : public IDropDefinition {
public:
    struct Entry {
        std::string guid = hm::core::NewGuid();
        std::int32_t count = 1;                 // draws per cycle; 0 is never drawn
        std::shared_ptr<IDropDefinition> drop;  // inline
    };

    bool autoReset = true;
    std::vector<Entry> drops;

    // Counts below 0 become 0, empty guids get fresh ones, nested definitions are normalised.
    void OnValidate() override;
    // Each entry's guid, then its nested definition's.
    std::vector<std::string> EnumerateUsedGuids() const override;
    // "Bag Drops (x3)": the sum of the counts.
    std::string Title() const;

    static std::shared_ptr<BagRandomDropDefinition> Read(const hm::engine::AssetReader& reader);
};

}  // namespace Velloran::DropSystem::DropBuilders
