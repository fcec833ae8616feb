#pragma once
// The store's installer module. Install registers the states of the two store purchase flows
// (ui/app/store/StoreFlows.h) and of the store overlay with its headers, offer cards, currency-shop
// cards and buttons (ui/features/store; the preview tiles are the cards' and champion's), over the logic scene's systems:
//
//   {"type": "StoreModule", "storeView": "StoreView", "iapButtonView": "IapButtonView",
//    "breakButtonView": "BreakButtonView", "adButtonView": "AdButtonView", "freeButtonView": "FreeButtonView",
//    "hardCurrencyButtonView": "HardCurrencyButtonView",
//    "storeBreakSystem": "systems/StoreBreakSystem",
//    "currenciesStorePurchaseSystem": "systems/CurrenciesStorePurchaseSystem",
//    "allFreeStoreItemsGrabbedEvent": "globals/AllFreeStoreItemsGrabbedEvent"}
//
// No dependencies; order NormalPriority; Initialize completes at once. A flow whose system is
// missing fails when it runs (logged by the flow base).

#include <string>
#include <vector>

#include "foundation/install/ModuleOrder.h"
#include "foundation/install/ScriptableModule.h"
#include "ui/features/store/StoreViews.h"

namespace BWK::Hollowmere::ECS::Code::Store {
class StoreBreakSystem;
}
namespace BWK::Hollowmere::ECS::Code::CurrenciesStore {
class AllFreeStoreItemsGrabbedEvent;
class CurrenciesStorePurchaseSystem;
}

namespace BWK::Hollowmere::UI::Code::Modules {

class StoreModule final : public Velloran::Install::ScriptableModule {
public:
    const std::vector<Velloran::Install::ScriptableModule*>& Dependencies() const override { return EmptyDependencies; }
    int Order() const override { return Velloran::Install::ModuleOrder::NormalPriority; }
    void Install(Velloran::Install::InstallContext& context) override;
    hm::tasks::Task<> Initialize(Velloran::Install::InitializationContext& context) override;

protected:
    void ReadSettings(hm::engine::AssetReader& reader) override;

private:
    Views::StoreViewNames views_;
    ECS::Code::Store::StoreBreakSystem* storeBreakSystem_ = nullptr;
    ECS::Code::CurrenciesStore::CurrenciesStorePurchaseSystem* currenciesStorePurchaseSystem_ = nullptr;
    ECS::Code::CurrenciesStore::AllFreeStoreItemsGrabbedEvent* allFreeStoreItemsGrabbedEvent_ = nullptr;
};

}  // namespace BWK::Hollowmere::UI::Code::Modules
