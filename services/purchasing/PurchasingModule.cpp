/*
 * Holds the facade from the install on: reading the settings resolves the provider, installing
 * wraps it in the facade, and initializing starts the store through that facade, so the steps must
 * run in this order.
 */
#include "services/purchasing/PurchasingModule.h"

#include "foundation/install/ScriptableReferences.h"
#include "platform/core/Exceptions.h"

namespace Brindlewick::Modules::Purchasing {

::Brindlewick::Modules::Purchasing::Purchasing& PurchasingModule::Purchasing() const {
    if (!purchasing_)
        throw hm::core::InvalidOperationException("PurchasingModule '" + Name() + "' is not installed yet");
    return *purchasing_;
}

void PurchasingModule::ReadSettings(hm::engine::AssetReader& reader) {
    provider_ = Velloran::Install::ReadReference<PurchasingProviderBase>(reader, "provider");
}

void PurchasingModule::Install(Velloran::Install::InstallContext&) {
    if (!provider_) throw hm::core::InvalidOperationException("PurchasingModule '" + Name() + "' has no provider");
    purchasing_ = std::make_unique<::Brindlewick::Modules::Purchasing::Purchasing>(*provider_);
}

hm::tasks::Task<> PurchasingModule::Initialize(Velloran::Install::InitializationContext&) {
    // Going through the accessor rather than the pointer makes an initialize before the install
    // throw instead of dereferencing null.
    Purchasing().Initialize();
    co_return;
}

}  // namespace Brindlewick::Modules::Purchasing
