/*
 * Binds type names to concrete classes in the installer's registry, so this code needs both class
 * headers.
 */
#include "services/advertising/AdvertisingModules.h"

#include "foundation/install/ModuleRegistry.h"
#include "services/advertising/AdvertisingModule.h"
#include "services/advertising/providers/DummyAdvertisingProvider.h"

namespace Brindlewick::Modules::Advertising {

void RegisterAdvertisingModules() {
    using Velloran::Install::ModuleRegistry;
    // The text is the registered name; renaming the C++ class does not change it.
    ModuleRegistry::Register<AdvertisingModule>("AdvertisingModule");
    ModuleRegistry::Register<Providers::DummyAdvertisingProvider>("DummyAdvertisingProvider");
}

}  // namespace Brindlewick::Modules::Advertising
