/*
 * Loads definition assets through DropDefinitionTypes and builds the text that names them in
 * messages.
 */
#include "foundation/drops/ScriptableDropDefinition.h"

#include "foundation/drops/DropDefinitionTypes.h"
#include "foundation/drops/DropTypeName.h"

namespace Velloran::DropSystem {

std::shared_ptr<ScriptableDropDefinition> ScriptableDropDefinition::FromAsset(hm::engine::AssetReader& reader) {
    return DropDefinitionTypes::ReadAssetDocument(reader);
}

// `typeid` of `*this` gives the derived type, so kinds need no override.
std::string ScriptableDropDefinition::ToString() const { return Name() + " (" + SimpleTypeName(typeid(*this)) + ")"; }

}  // namespace Velloran::DropSystem
