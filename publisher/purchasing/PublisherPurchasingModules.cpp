/*
 * Ties the provider class to a registry name given as text, so renaming the class leaves that name
 * unchanged.
 */
#include "publisher/purchasing/PublisherPurchasingModules.h"

#include "foundation/install/ModuleRegistry.h"
#include "publisher/purchasing/qmsdk/QmSdkPurchasingProvider.h"

namespace Quenmark {

void RegisterPublisherPurchasingModules() {
    Velloran::Install::ModuleRegistry::Register<
        Brindlewick::Modules::Purchasing::QmSdkProvider::QmSdkPurchasingProvider>("QmSdkPurchasingProvider");
}

}  // namespace Quenmark
