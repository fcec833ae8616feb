#pragma once
// An asset serving its definitions in turn (SequenceDropBuilder):
// {"kind": "dropDefinition", "type": "SequenceDropDefinition", "drops": ["drops/A", "drops/B"]}.

#include <memory>
#include <vector>

#include "foundation/drops/ScriptableDropDefinition.h"

namespace BWK::Hollowmere::UI::Code::DropBuilders {

class SequenceDropDefinition : public Velloran::DropSystem::ScriptableDropDefinition {
public:
    std::vector<std::shared_ptr<const Velloran::DropSystem::ScriptableDropDefinition>> drops;  // assets

    static std::shared_ptr<SequenceDropDefinition> Read(const hm::engine::AssetReader& reader);
};

}  // namespace BWK::Hollowmere::UI::Code::DropBuilders
