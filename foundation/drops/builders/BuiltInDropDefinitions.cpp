/*
 * Ties the "type" strings found in definition data to the classes that read them. Kinds written in
 * place go through RegisterInline, and kinds stored as assets of their own go through
 * RegisterAsset. The strings are part of the data format, so renaming a class must leave its
 * string alone.
 */
#include "foundation/drops/builders/BuiltInDropDefinitions.h"

#include "foundation/drops/DropDefinitionTypes.h"
#include "foundation/drops/builders/BagRandomDropDefinition.h"
#include "foundation/drops/builders/CompositeDropDefinition.h"
#include "foundation/drops/builders/CountedRandomDropDefinition.h"
#include "foundation/drops/builders/CustomAssetDropDefinition.h"
#include "foundation/drops/builders/IntVariableSelectorDropDefinition.h"
#include "foundation/drops/builders/SequenceDropDefinition.h"

namespace Velloran::DropSystem::DropBuilders {

void RegisterBuiltInDropDefinitions() {
    DropDefinitionTypes::RegisterInline<BagRandomDropDefinition>("BagRandomDropDefinition");
    DropDefinitionTypes::RegisterInline<CustomAssetDropDefinition>("CustomAssetDropDefinition");
    DropDefinitionTypes::RegisterInline<IntVariableSelectorDropDefinition>("IntVariableSelectorDropDefinition");
    DropDefinitionTypes::RegisterAsset<CountedRandomDropDefinition>("CountedRandomDropDefinition");
    DropDefinitionTypes::RegisterAsset<CompositeDropDefinition>("CompositeDropDefinition");
    // This class lives in another namespace, hence the full qualification; its registered string
    // carries no namespace, like the others.
    DropDefinitionTypes::RegisterAsset<BWK::Hollowmere::UI::Code::DropBuilders::SequenceDropDefinition>(
        "SequenceDropDefinition");
}

}  // namespace Velloran::DropSystem::DropBuilders
