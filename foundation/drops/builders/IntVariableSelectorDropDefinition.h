#pragma once
// An inline choice of definition by an integer global variable, in bands:
//
//   {"type": "IntVariableSelectorDropDefinition", "variable": "globals/LocationIndex", "entries": [
//     {"fromValue": 0, "drop": {...}}, {"fromValue": 10, "drop": {...}}]}
//
// The entry chosen is the last one whose `fromValue` is at most the variable's value, so entries
// sorted by ascending `fromValue` are bands; a value below every band has no drop. "variable" is
// resolved by the resolver set with DropDefinitionTypes::SetIntVariableResolver.

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/drops/IDropDefinition.h"

namespace hm::engine {
class AssetReader;
}

namespace Skerrow::Globals {
class GlobalVariableInt;
}

namespace Velloran::DropSystem::DropBuilders {

class IntVariableSelectorDropDefinition : public IDropDefinition {
public:
    struct Entry {
        std::int32_t fromValue = 0;
        std::shared_ptr<IDropDefinition> drop;  // inline
    };

    Skerrow::Globals::GlobalVariableInt* variable = nullptr;  // not owned; lives for the run
    std::vector<Entry> entries;

    void OnValidate() override;
    std::vector<std::string> EnumerateUsedGuids() const override;

    static std::shared_ptr<IntVariableSelectorDropDefinition> Read(const hm::engine::AssetReader& reader);
};

}  // namespace Velloran::DropSystem::DropBuilders
