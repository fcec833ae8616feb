#pragma once
// A drop definition stored as an asset of its own, shared by name: tables, modules and other
// definitions refer to it by its asset name.
//
//   assets/drops/DailyChest.json:
//   {"kind": "dropDefinition", "type": "CountedRandomDropDefinition", "autoReset": true,
//    "drops": [{"guid": "9b0c7a52-5d0e-4c55-a4a7-2b0f3c1d8e11", "count": 2, "drop": "drops/Gems50"}]}
//
//   auto chest = engine.GetAssets().Load<ScriptableDropDefinition>("drops/DailyChest");
//
// "type" names a kind registered in DropDefinitionTypes (DropDefinitionTypes.h); an unknown type
// is an asset error. The definition is normalised as it loads.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/drops/IDropDefinition.h"
#include "platform/engine/assets/Asset.h"

namespace hm::engine {
class AssetReader;
}

namespace Velloran::DropSystem {

class ScriptableDropDefinition : public hm::engine::Asset, public IDropDefinition {
public:
    static constexpr std::string_view kAssetKind = "dropDefinition";
    static std::shared_ptr<ScriptableDropDefinition> FromAsset(hm::engine::AssetReader& reader);

    void OnValidate() override {}
    std::vector<std::string> EnumerateUsedGuids() const override { return {}; }
    // "drops/DailyChest (CountedRandomDropDefinition)"
    std::string ToString() const override;
};

}  // namespace Velloran::DropSystem
