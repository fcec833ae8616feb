#pragma once
// An asset around one inline definition, so an inline kind (a bag, a selector) can be shared by
// name: {"kind": "dropDefinition", "type": "CompositeDropDefinition", "drop": {"type": ...}}.

#include <memory>

#include "foundation/drops/ScriptableDropDefinition.h"

namespace Velloran::DropSystem::DropBuilders {

class CompositeDropDefinition : public ScriptableDropDefinition {
public:
    std::shared_ptr<IDropDefinition> drop;  // inline

    void OnValidate() override;
    std::vector<std::string> EnumerateUsedGuids() const override;

    static std::shared_ptr<CompositeDropDefinition> Read(const hm::engine::AssetReader& reader);
};

}  // namespace Velloran::DropSystem::DropBuilders
