/*
 * Lets an asset stand in for the one inline definition it holds: normalising and listing counter
 * keys pass straight through to it. The wrapper adds no key of its own, and without an inner
 * definition the list is empty.
 */
#include "foundation/drops/builders/CompositeDropDefinition.h"

#include "foundation/drops/DropDefinitionTypes.h"

namespace Velloran::DropSystem::DropBuilders {

void CompositeDropDefinition::OnValidate() {
    if (drop) drop->OnValidate();
}

std::vector<std::string> CompositeDropDefinition::EnumerateUsedGuids() const {
    return drop ? drop->EnumerateUsedGuids() : std::vector<std::string>{};
}

std::shared_ptr<CompositeDropDefinition> CompositeDropDefinition::Read(const hm::engine::AssetReader& reader) {
    auto definition = std::make_shared<CompositeDropDefinition>();
    definition->drop = DropDefinitionTypes::ReadInline(reader, "drop");
    return definition;
}

}  // namespace Velloran::DropSystem::DropBuilders
