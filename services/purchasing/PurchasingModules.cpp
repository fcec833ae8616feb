#include "services/purchasing/PurchasingModules.h"

#include "foundation/install/ModuleRegistry.h"
#include "services/purchasing/ProductDataTableAsset.h"
#include "services/purchasing/PurchasingModule.h"
#include "services/purchasing/dummy/DummyPurchasingProvider.h"
#include "services/purchasing/vantoriap/VantorIapPurchasingProvider.h"

namespace Brindlewick::Modules::Purchasing {

void RegisterPurchasingModules() {
    using Velloran::Install::ModuleRegistry;
    ModuleRegistry::Register<PurchasingModule>("PurchasingModule");
    ModuleRegistry::Register<Dummy::DummyPurchasingProvider>("DummyPurchasingProvider");
    ModuleRegistry::Register<VantorIAP::VantorIapPurchasingProvider>("VantorIapPurchasingProvider");
    ModuleRegistry::Register<ProductDataTableAsset>("ProductDataTable");
}

}  // namespace Brindlewick::Modules::Purchasing
