/*
 * Registers factories for the store's two purchase flows and then the store's views, feeding them
 * from references read out of the module's asset. ReadSettings stores the pointers and names, and
 * Install copies them into what it registers, so the settings must be read before Install runs.
 * The currency flow and the store views share one purchase system.
 */
#include "ui/app/modules/StoreModule.h"

#include <memory>

#include "foundation/globals/ScriptableGlobalVariable.h"
#include "foundation/install/ScriptableReferences.h"
#include "meta/economy/store/CurrenciesStoreEvents.h"
#include "meta/economy/store/CurrenciesStorePurchaseSystem.h"
#include "meta/economy/store/StoreSystems.h"
#include "platform/ui/core/StateProvider.h"
#include "ui/app/store/StoreFlows.h"

namespace BWK::Hollowmere::UI::Code::Modules {

namespace Widgets = BWK::Hollowmere::UI::Code::Widgets;

void StoreModule::Install(Velloran::Install::InstallContext&) {
    // The lambda below copies this setup, so each new flow state starts from the pointers held at
    // this moment. Reading the settings again later does not change a factory that is already
    // registered.
    const Widgets::StorePurchaseFlowState::Setup purchase{.breakSystem = storeBreakSystem_,
                                                          .allFreeStoreItemsGrabbedEvent = allFreeStoreItemsGrabbedEvent_};
    hm::ui::StateProvider::Register<Widgets::StorePurchaseFlow>(
        [purchase] { return std::make_unique<Widgets::StorePurchaseFlowState>(purchase); });
    const Widgets::StoreCurrencyPurchaseFlowState::Setup currency{.purchaseSystem = currenciesStorePurchaseSystem_};
    hm::ui::StateProvider::Register<Widgets::StoreCurrencyPurchaseFlow>(
        [currency] { return std::make_unique<Widgets::StoreCurrencyPurchaseFlowState>(currency); });
    Views::RegisterStore(views_, currenciesStorePurchaseSystem_);
}

hm::tasks::Task<> StoreModule::Initialize(Velloran::Install::InitializationContext&) { co_return; }

void StoreModule::ReadSettings(hm::engine::AssetReader& reader) {
    using Velloran::Install::ReadReference;
    // The assignment replaces the whole struct, and designated initializers must follow the order
    // in which its fields are declared.
    views_ = {.storeView = reader.String("storeView"),
              .iapButtonView = reader.String("iapButtonView"),
              .breakButtonView = reader.String("breakButtonView"),
              .adButtonView = reader.String("adButtonView"),
              .freeButtonView = reader.String("freeButtonView"),
              .hardCurrencyButtonView = reader.String("hardCurrencyButtonView")};
    storeBreakSystem_ = ReadReference<ECS::Code::Store::StoreBreakSystem>(reader, "storeBreakSystem");
    currenciesStorePurchaseSystem_ =
        ReadReference<ECS::Code::CurrenciesStore::CurrenciesStorePurchaseSystem>(reader, "currenciesStorePurchaseSystem");
    // Takes the address of the shared event asset, so the event must live as long as the flow
    // states that receive it.
    allFreeStoreItemsGrabbedEvent_ =
        &Skerrow::Globals::ScriptableGlobal<ECS::Code::CurrenciesStore::AllFreeStoreItemsGrabbedEvent>::Read(
            reader, "allFreeStoreItemsGrabbedEvent");
}

}  // namespace BWK::Hollowmere::UI::Code::Modules
