#include "foundation/globals/ScriptableGlobalVariable.h"

#include "foundation/install/ModuleRegistry.h"

namespace Skerrow::Globals {

void RegisterScriptableGlobalVariables() {
    using Velloran::Install::ModuleRegistry;
    ModuleRegistry::Register<ScriptableGlobalVariableString>("GlobalVariableString");
    ModuleRegistry::Register<ScriptableGlobalVariableInt>("GlobalVariableInt");
    ModuleRegistry::Register<ScriptableGlobalVariableBool>("GlobalVariableBool");
}

}  // namespace Skerrow::Globals
