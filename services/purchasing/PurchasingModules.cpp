/*
 * Binds asset type names to the C++ classes behind them, for the purchasing module and both of its
 * providers.
 */
#include "services/purchasing/PurchasingModules.h"

#include "foundation/install/ModuleRegistry.h"
#include "data/DataTableTypes.h"
#include "services/purchasing/PurchasingModule.h"
#include "services/purchasing/dummy/DummyPurchasingProvider.h"
#include "services/purchasing/vantoriap/VantorIapPurchasingProvider.h"

namespace Brindlewick::Modules::Purchasing {

void RegisterPurchasingModules() {
    using Velloran::Install::ModuleRegistry;
    // The strings are what assets are matched by, so renaming a class must leave them unchanged or
    // existing assets no longer resolve.
    ModuleRegistry::Register<PurchasingModule>("PurchasingModule");
    ModuleRegistry::Register<Dummy::DummyPurchasingProvider>("DummyPurchasingProvider");
    ModuleRegistry::Register<VantorIAP::VantorIapPurchasingProvider>("VantorIapPurchasingProvider");
    // The providers name their product table.
    BWK::Hollowmere::ECS::Code::Data::RegisterDataTableAssets();
}

}  // namespace Brindlewick::Modules::Purchasing
