#pragma once
// Type names as the drop system's messages show them: the full dotted name
// ("Velloran.DropSystem.DropBuilders.BagRandomDropDefinition") and the simple name
// ("BagRandomDropDefinition"; namespaces and template arguments dropped).

#include <string>
#include <typeindex>
#include <typeinfo>

namespace Velloran::DropSystem {

std::string FullTypeName(std::type_index type);
std::string SimpleTypeName(std::type_index type);

}  // namespace Velloran::DropSystem
