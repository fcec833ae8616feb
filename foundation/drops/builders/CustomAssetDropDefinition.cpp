/*
 * Reads an inline definition whose "drop" names a shared asset, resolved through ReadAsset rather
 * than read in place as ReadInline does.
 */
#include "foundation/drops/builders/CustomAssetDropDefinition.h"

#include "foundation/drops/DropDefinitionTypes.h"

namespace Velloran::DropSystem::DropBuilders {

std::shared_ptr<CustomAssetDropDefinition> CustomAssetDropDefinition::Read(const hm::engine::AssetReader& reader) {
    auto definition = std::make_shared<CustomAssetDropDefinition>();
    definition->drop = DropDefinitionTypes::ReadAsset(reader, "drop");
    return definition;
}

}  // namespace Velloran::DropSystem::DropBuilders
