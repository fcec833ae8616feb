/*
 * Turns an asset's "drops" field into a sequence definition, leaving the reading of the references
 * to DropDefinitionTypes::ReadAssets and adding no check of its own.
 */
#include "foundation/drops/builders/SequenceDropDefinition.h"

#include "foundation/drops/DropDefinitionTypes.h"

namespace BWK::Hollowmere::UI::Code::DropBuilders {

std::shared_ptr<SequenceDropDefinition> SequenceDropDefinition::Read(const hm::engine::AssetReader& reader) {
    auto definition = std::make_shared<SequenceDropDefinition>();
    definition->drops = Velloran::DropSystem::DropDefinitionTypes::ReadAssets(reader, "drops");
    return definition;
}

}  // namespace BWK::Hollowmere::UI::Code::DropBuilders
