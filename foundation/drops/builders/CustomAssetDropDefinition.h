#pragma once
// An inline reference to a definition asset, so inline fields can name shared definitions:
// {"type": "CustomAssetDropDefinition", "drop": "drops/Gems50"}.

#include <memory>

#include "foundation/drops/IDropDefinition.h"
#include "foundation/drops/ScriptableDropDefinition.h"

namespace Velloran::DropSystem::DropBuilders {

class CustomAssetDropDefinition : public IDropDefinition {
public:
    std::shared_ptr<const ScriptableDropDefinition> drop;  // an asset

    // Nothing to do here: the referenced asset is shared and immutable, and was normalised when it loaded.
    void OnValidate() override {}
    // None: the asset's own counters are its own to report.
    std::vector<std::string> EnumerateUsedGuids() const override { return {}; }

    static std::shared_ptr<CustomAssetDropDefinition> Read(const hm::engine::AssetReader& reader);
};

}  // namespace Velloran::DropSystem::DropBuilders
