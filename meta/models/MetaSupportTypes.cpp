/*
 * Registers the shop, level-loop, support, cheat and upgrade types through two helpers that
 * RegisterMetaModels calls. Event types go through RegisterScriptableGlobalEvent and the rest
 * through ModuleRegistry, each paired with its name. Neither helper takes a type list, because the
 * tables of these features are registered by RegisterEconomyTables and RegisterProgressionTables;
 * the stand-alone loader's route does not pass through here.
 */
#include "meta/models/MetaRegistrations.h"

#include "foundation/drops/GlobalVariableListPendingDrop.h"
#include "foundation/globals/ScriptableGlobalVariable.h"
#include "foundation/install/ModuleRegistry.h"
#include "meta/economy/store/CurrenciesStoreDefInitializer.h"
#include "meta/economy/store/CurrenciesStoreNotifySystem.h"
#include "meta/economy/store/StoreDefInitializers.h"
#include "meta/economy/store/StoreLimitedOffers.h"
#include "meta/economy/store/StoreSystems.h"
#include "meta/upgrades/HardUpgradeDefInitializer.h"
#include "meta/upgrades/HardUpgradeSystems.h"
#include "meta/upgrades/UpgradeDefInitializer.h"
#include "meta/upgrades/UpgradeSystems.h"
#include "meta/world/AdvertSupportSystems.h"
#include "meta/world/BattleSupportSystems.h"
#include "meta/world/Cheats.h"
#include "meta/world/LevelMapEvents.h"
#include "meta/analytics/PlayTimeAnalyticsSystem.h"
#include "meta/rateus/ForceUpdateInitializer.h"
#include "meta/rateus/RateUsSystem.h"

namespace BWK::Hollowmere::ECS::Code::Models {

using Skerrow::Globals::RegisterScriptableGlobalEvent;
using Velloran::Install::ModuleRegistry;

// The store's catalogue and the currency shop, the level loop's events, the battle- and advert-support systems and the
// cheats.
void RegisterShopAndSupportTypes() {
    using namespace BWK::Hollowmere::ECS::Code::CurrenciesStore;
    namespace Code = BWK::Hollowmere::ECS::Code;
    // The using directive lets the currency shop's types go unqualified, while the catalogue's
    // keep their Store:: prefix. That tells apart similar names such as
    // CurrenciesStoreNotifySystem and Store::StoreNotifySystem, which are two different systems.
    ModuleRegistry::Register<CurrenciesStoreDefInitializer>("CurrenciesStoreDefInitializer");
    ModuleRegistry::Register<CurrenciesStorePurchaseSystem>("CurrenciesStorePurchaseSystem");
    ModuleRegistry::Register<CurrenciesStoreNotifySystem>("CurrenciesStoreNotifySystem");
    ModuleRegistry::Register<Store::StoreItemDefInitializer>("StoreItemDefInitializer");
    ModuleRegistry::Register<Store::StoreCategoryDefInitializer>("StoreCategoryDefInitializer");
    ModuleRegistry::Register<Store::StoreItemDefComputeSystem>("StoreItemDefComputeSystem");
    ModuleRegistry::Register<Store::StorePurchaseSyncInitializer>("StorePurchaseSyncInitializer");
    ModuleRegistry::Register<Store::StoreNotifySystem>("StoreNotifySystem");
    ModuleRegistry::Register<Store::StoreBreakSystem>("StoreBreakSystem");
    ModuleRegistry::Register<Store::StoreLimitedOfferDefInitializer>("StoreLimitedOfferDefInitializer");
    ModuleRegistry::Register<Store::StoreLimitedOffersSystem>("StoreLimitedOffersSystem");
    RegisterScriptableGlobalEvent<CurrenciesStorePurchasedEvent>("CurrenciesStorePurchasedEvent");
    // DailyMissionsGrabFreeItemsSystem reads this event and adds 1 for each entry, so a daily
    // mission depends on this line as well as the shop.
    RegisterScriptableGlobalEvent<AllFreeStoreItemsGrabbedEvent>("AllFreeStoreItemsGrabbedEvent");
    // The registered type is the ScriptableGlobal wrapper, but the name is that of the type inside
    // it, so assets never spell out the wrapper. The event helper is not used because this global
    // is a pending drop list.
    ModuleRegistry::Register<Skerrow::Globals::ScriptableGlobal<Velloran::DropSystem::GlobalVariableListPendingDrop>>(
        "GlobalVariableListPendingDrop");
    // Code is the local alias for BWK::Hollowmere::ECS::Code. It is not the global ::Code
    // namespace, which MetaModels.cpp reaches with a leading :: for the expression contexts.
    RegisterScriptableGlobalEvent<Code::LevelMap::LevelMapStartLevelEvent>("LevelMapStartLevelEvent");
    // DailyMissionsCompleteLevelSystem counts 1 for each entry of this event.
    RegisterScriptableGlobalEvent<Code::LevelMap::LevelCompletedEvent>("LevelCompletedEvent");
    RegisterScriptableGlobalEvent<Code::LevelMap::BackToCityEvent>("BackToCityEvent");
    ModuleRegistry::Register<Code::BoneCollectorDefComputeSystem>("BoneCollectorDefComputeSystem");
    ModuleRegistry::Register<Code::CustomDeckInitializer>("CustomDeckInitializer");
    ModuleRegistry::Register<Code::GraveyardDefComputeSystem>("GraveyardDefComputeSystem");
    RegisterScriptableGlobalEvent<Code::UpdateBoneCollectorCountEvent>("UpdateBoneCollectorCountEvent");
    RegisterScriptableGlobalEvent<Code::UpdateZombieAutoSpawnCountEvent>("UpdateZombieAutoSpawnCountEvent");
    ModuleRegistry::Register<Code::BannerSystem>("BannerSystem");
    ModuleRegistry::Register<Code::SaveBeforeAdInitializer>("SaveBeforeAdInitializer");
    ModuleRegistry::Register<Code::CalcTimeSinceAdShownSystem>("CalcTimeSinceAdShownSystem");
    ModuleRegistry::Register<Code::Cheats::LevelCheatInitializer>("LevelCheatInitializer");
    ModuleRegistry::Register<Code::Cheats::PlayTimeCheatInitializer>("PlayTimeCheatInitializer");
    ModuleRegistry::Register<Code::Analytics::PlayTimeAnalyticsSystem>("PlayTimeAnalyticsSystem");
    ModuleRegistry::Register<Code::RateUs::RateUsSystem>("RateUsSystem");
    ModuleRegistry::Register<Code::RateUs::ForceUpdateInitializer>("ForceUpdateInitializer");
}

// The upgrades and gem upgrades: their initializers, systems and purchase events.
void RegisterUpgradeTypes() {
    using namespace BWK::Hollowmere::ECS::Code::Upgrades;
    // The rows behind these types come from UpgradeDataTable and HardUpgradeDataTable, which
    // RegisterProgressionTables registers. A new kind of upgrade therefore needs lines in both
    // files.
    ModuleRegistry::Register<UpgradeDefInitializer>("UpgradeDefInitializer");
    ModuleRegistry::Register<UpgradeDefComputeSystem>("UpgradeDefComputeSystem");
    ModuleRegistry::Register<UpgradePurchaseSystem>("UpgradePurchaseSystem");
    ModuleRegistry::Register<UpgradeAvailabilitySystem>("UpgradeAvailabilitySystem");
    ModuleRegistry::Register<UpgradeAutoPurchaseSystem>("UpgradeAutoPurchaseSystem");
    // Hard upgrades have their own initializer, compute system and purchase system, but no
    // counterpart here to UpgradeAvailabilitySystem or UpgradeAutoPurchaseSystem.
    ModuleRegistry::Register<HardUpgradeDefInitializer>("HardUpgradeDefInitializer");
    ModuleRegistry::Register<HardUpgradeDefComputeSystem>("HardUpgradeDefComputeSystem");
    ModuleRegistry::Register<HardUpgradePurchaseSystem>("HardUpgradePurchaseSystem");
    // DailyMissionsPurchaseUpgradeSystem is typed to this event and adds 1 for each entry whose
    // upgradeType equals its own. It cannot be pointed at HardUpgradePurchasedEvent, which is a
    // separate type.
    RegisterScriptableGlobalEvent<UpgradePurchasedEvent>("UpgradePurchasedEvent");
    RegisterScriptableGlobalEvent<HardUpgradePurchasedEvent>("HardUpgradePurchasedEvent");
}

}  // namespace BWK::Hollowmere::ECS::Code::Models
