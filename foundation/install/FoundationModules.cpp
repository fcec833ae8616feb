#include "foundation/install/FoundationModules.h"

#include "foundation/install/ModuleRegistry.h"
#include "foundation/scriptablemodels/ScriptableModelModule.h"

namespace Velloran::Install {

void RegisterFoundationModules() {
    ModuleRegistry::Register<Brindlewick::Modules::ScriptableModels::ScriptableModelModule>("ScriptableModelModule");
}

}  // namespace Velloran::Install
