/*
 * Ties the type names found in asset data to the C++ classes behind them, through a single
 * function that runs in one of two modes. The argument decides how far it goes: the table type is
 * registered either way, the rest depends on a null list.
 */
#include "meta/ad_offers/AdOffersRegistration.h"

#include "foundation/globals/ScriptableGlobalVariable.h"
#include "foundation/install/ModuleRegistry.h"
#include "meta/ad_offers/AdChestSystem.h"
#include "meta/ad_offers/AdOfferSystems.h"
#include "meta/models/MetaRegistrations.h"

namespace BWK::Hollowmere::ECS::Code::AdOffers {

void RegisterAdOffersTypes(Skerrow::TabrelEditorV2::TabrelTableTypes* types) {
    Models::RegisterTable<AdOfferDataTable>("AdOfferDataTable", types);
    // With a list given the function ends here, so the module registry and the event registrations
    // below stay untouched.
    if (types != nullptr) return;
    using Skerrow::Globals::RegisterScriptableGlobalEvent;
    using Velloran::Install::ModuleRegistry;
    // These strings are what assets write as their "type", so changing one breaks the assets that
    // use it.
    ModuleRegistry::Register<AdOfferDefInitializer>("AdOfferDefInitializer");
    ModuleRegistry::Register<AdOffersRequiredConstructionsBoostInitializer>("AdOffersRequiredConstructionsBoostInitializer");
    ModuleRegistry::Register<AdOfferTimeVisibilitySystem>("AdOfferTimeVisibilitySystem");
    ModuleRegistry::Register<AdOfferDefComputeSystem>("AdOfferDefComputeSystem");
    ModuleRegistry::Register<AdChestSystem>("AdChestSystem");
    RegisterScriptableGlobalEvent<AdOfferShownEvent>("AdOfferShownEvent");
    RegisterScriptableGlobalEvent<AdOfferUsedEvent>("AdOfferUsedEvent");
    RegisterScriptableGlobalEvent<AdOfferRejectedEvent>("AdOfferRejectedEvent");
    RegisterScriptableGlobalEvent<AdChestEvent>("AdChestEvent");
}

}  // namespace BWK::Hollowmere::ECS::Code::AdOffers
