/*
 * Ties four concrete types to the names under which ModuleRegistry knows them. Each name is a
 * literal kept apart from the C++ type, so renaming or moving a class does not change its key; the
 * two have to be kept in step by hand.
 */
#include "foundation/install/FoundationModules.h"

#include "foundation/console/QuillonConsoleModule.h"
#include "foundation/install/ModuleRegistry.h"
#include "foundation/preload/PreloadSceneObjectPool.h"
#include "foundation/preload/PreloadUIModule.h"
#include "foundation/scriptablemodels/ScriptableModelModule.h"

namespace Velloran::Install {

void RegisterFoundationModules() {
    ModuleRegistry::Register<Brindlewick::Modules::ScriptableModels::ScriptableModelModule>("ScriptableModelModule");
    ModuleRegistry::Register<Brindlewick::Modules::PreloadUI::PreloadUIModule>("PreloadUIModule");
    ModuleRegistry::Register<Brindlewick::Modules::PreloadUI::PreloadSceneObjectPool>("PreloadSceneObjectPool");
    ModuleRegistry::Register<BWK::Hollowmere::Scripts::Console::QuillonConsoleModule>("QuillonConsoleModule");
}

}  // namespace Velloran::Install
