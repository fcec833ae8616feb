/*
 * Names a definition after its dynamic type, not the interface.
 */
#include "foundation/drops/IDropDefinition.h"

#include "foundation/drops/DropTypeName.h"

namespace Velloran::DropSystem {

std::string IDropDefinition::ToString() const { return FullTypeName(typeid(*this)); }

}  // namespace Velloran::DropSystem
