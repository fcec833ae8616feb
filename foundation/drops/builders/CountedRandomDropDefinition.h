#pragma once
// The random bag as an asset of its own (CountedRandomDropBuilderImpl), its entries naming
// definition assets:
//
//   {"kind": "dropDefinition", "type": "CountedRandomDropDefinition", "autoReset": true,
//    "drops": [{"guid": "9b0c7a52-5d0e-4c55-a4a7-2b0f3c1d8e11", "count": 2, "drop": "drops/Gems50"}]}
//
// Every entry's "guid" is required (the counter key, see BagRandomDropDefinition.h).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/drops/ScriptableDropDefinition.h"
#include "platform/core/Guid.h"

namespace Velloran::DropSystem::DropBuilders {

class CountedRandomDropDefinition : public ScriptableDropDefinition {
public:
    struct Entry {
        std::string guid = hm::core::NewGuid();
        std::int32_t count = 1;                                // draws per cycle, at least 1
        std::shared_ptr<const ScriptableDropDefinition> drop;  // an asset
    };

    bool autoReset = true;
    std::vector<Entry> drops;

    // Counts below 1 become 1, empty guids get fresh ones; entry assets are not visited.
    void OnValidate() override;
    // Each entry's guid (entry assets are not visited).
    std::vector<std::string> EnumerateUsedGuids() const override;
    // "Bag Drops (x3)": the sum of the counts.
    std::string Title() const;

    static std::shared_ptr<CountedRandomDropDefinition> Read(const hm::engine::AssetReader& reader);
};

}  // namespace Velloran::DropSystem::DropBuilders
