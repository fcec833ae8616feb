#pragma once
// Registers the definition kinds of this folder with DropDefinitionTypes (it does so by itself
// at first use).

namespace Velloran::DropSystem::DropBuilders {

void RegisterBuiltInDropDefinitions();

}  // namespace Velloran::DropSystem::DropBuilders
