#pragma once
// The installer module that owns the purchasing facade for the whole run.
//
//   Purchasing& store = PurchasingModule::Instance().Purchasing();
//
// Asset field: "provider" (a purchasing provider asset). The install creates the facade; the
// initialize step starts the provider's store and completes at once, without waiting for it
// (the provider's events and `InitializationState` tell when the store is ready).

#include <memory>

#include "foundation/install/ModuleOrder.h"
#include "foundation/install/SingletonScriptableModule.h"
#include "services/purchasing/IPurchasingProvider.h"
#include "services/purchasing/Purchasing.h"

namespace Brindlewick::Modules::Purchasing {

class PurchasingModule final : public Velloran::Install::SingletonScriptableModule<PurchasingModule> {
public:
    // Throws InvalidOperationException before the install.
    ::Brindlewick::Modules::Purchasing::Purchasing& Purchasing() const;
    PurchasingProviderBase* GetProvider() const { return provider_; }

    const std::vector<Velloran::Install::ScriptableModule*>& Dependencies() const override { return EmptyDependencies; }
    int Order() const override { return Velloran::Install::ModuleOrder::NormalPriority; }
    // Throws InvalidOperationException when the asset names no provider.
    void Install(Velloran::Install::InstallContext& context) override;
    hm::tasks::Task<> Initialize(Velloran::Install::InitializationContext& context) override;

protected:
    void ReadSettings(hm::engine::AssetReader& reader) override;

private:
    PurchasingProviderBase* provider_ = nullptr;
    std::unique_ptr<::Brindlewick::Modules::Purchasing::Purchasing> purchasing_;
};

}  // namespace Brindlewick::Modules::Purchasing
