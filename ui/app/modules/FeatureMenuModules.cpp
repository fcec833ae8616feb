/*
 * Binds each feature module class to the type string that a module asset gives, so that an asset
 * of type "StoreModule" leads to the StoreModule class. The single function here does nothing but
 * fill ModuleRegistry.
 */
#include "ui/app/modules/FeatureMenuModules.h"

#include "foundation/install/ModuleRegistry.h"
#include "ui/app/modules/AdOffersModule.h"
#include "ui/app/modules/ConstructionMenuModule.h"
#include "ui/app/modules/HardShopMenuModule.h"
#include "ui/app/modules/LeaderboardMenuModule.h"
#include "ui/app/modules/MegaKnightMenuModule.h"
#include "ui/app/modules/ShopMenuModule.h"
#include "ui/app/modules/StoreModule.h"
#include "ui/app/modules/ZombieCardCollectionModule.h"

namespace BWK::Hollowmere::UI::Code::Modules {

// The strings are the names that assets are written against, separate from the C++ class names: a
// class can be renamed while its string stays, but changing a string breaks the assets that use
// it.
void RegisterFeatureMenuModules() {
    Velloran::Install::ModuleRegistry::Register<ConstructionMenuModule>("ConstructionMenuModule");
    Velloran::Install::ModuleRegistry::Register<HardShopMenuModule>("HardShopMenuModule");
    Velloran::Install::ModuleRegistry::Register<ShopMenuModule>("ShopMenuModule");
    Velloran::Install::ModuleRegistry::Register<StoreModule>("StoreModule");
    Velloran::Install::ModuleRegistry::Register<ZombieCardCollectionModule>("ZombieCardCollectionModule");
    Velloran::Install::ModuleRegistry::Register<MegaKnightMenuModule>("MegaKnightMenuModule");
    Velloran::Install::ModuleRegistry::Register<LeaderboardMenuModule>("LeaderboardMenuModule");
    Velloran::Install::ModuleRegistry::Register<AdOffersModule>("AdOffersModule");
}

}  // namespace BWK::Hollowmere::UI::Code::Modules
