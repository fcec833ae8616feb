#include "ui/app/modules/FeatureMenuModules.h"

#include "foundation/install/ModuleRegistry.h"
#include "ui/app/modules/ConstructionMenuModule.h"
#include "ui/app/modules/HardShopMenuModule.h"

namespace BWK::Hollowmere::UI::Code::Modules {

void RegisterFeatureMenuModules() {
    Velloran::Install::ModuleRegistry::Register<ConstructionMenuModule>("ConstructionMenuModule");
    Velloran::Install::ModuleRegistry::Register<HardShopMenuModule>("HardShopMenuModule");
}

}  // namespace BWK::Hollowmere::UI::Code::Modules
