#pragma once
// Registers the purchasing module, provider and table asset types in the installer's registry:
// "PurchasingModule", "DummyPurchasingProvider", "VantorIapPurchasingProvider", and the data
// layer's table assets the providers name ("ProductDataTable", RegisterDataTableAssets). Call once at start-up, with the other layers' registrations, before the
// composition root is loaded.

namespace Brindlewick::Modules::Purchasing {

void RegisterPurchasingModules();

}  // namespace Brindlewick::Modules::Purchasing
