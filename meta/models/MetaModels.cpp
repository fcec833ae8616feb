#include "meta/models/MetaModels.h"

#include "data/global_expressions/ScriptableGlobalsExpressionContext.h"
#include "data/tabrel/TabrelTableAsset.h"
#include "foundation/drops/DropDefinitionTypes.h"
#include "foundation/drops/GlobalVariableListPendingDrop.h"
#include "foundation/globals/ScriptableGlobalVariable.h"
#include "foundation/install/ModuleRegistry.h"
#include "meta/economy/ConstructionContext.h"
#include "meta/economy/ConstructionSystems.h"
#include "meta/economy/ConstructionsModel.h"
#include "meta/economy/CurrencySystems.h"
#include "meta/economy/HardCurrencyModel.h"
#include "meta/economy/store/CurrenciesStoreDefInitializer.h"
#include "meta/economy/store/CurrenciesStoreNotifySystem.h"
#include "meta/economy/OfflineRewardDefInitializer.h"
#include "meta/economy/OfflineRewardSystems.h"
#include "meta/models/units/UnitBuffModel.h"
#include "meta/models/units/UnitGroupsModel.h"
#include "meta/models/units/UnitsModel.h"
#include "meta/progression/ZombieCardBoostsInitializer.h"
#include "meta/progression/ZombieCardsModel.h"
#include "meta/upgrades/HardUpgradeDefInitializer.h"
#include "meta/upgrades/HardUpgradeSystems.h"
#include "meta/upgrades/UpgradeDefInitializer.h"
#include "meta/upgrades/UpgradeSystems.h"
#include "meta/world/AdvertSupportSystems.h"
#include "meta/world/BattleSupportSystems.h"
#include "meta/rewards/GameDropDefinitions.h"
#include "meta/world/Chances.h"
#include "meta/world/Cheats.h"
#include "meta/world/Drops.h"
#include "meta/world/Flags.h"
#include "meta/world/LevelMapEvents.h"
#include "meta/world/LocationDefInitializer.h"
#include "meta/world/TREVariables.h"

namespace BWK::Hollowmere::ECS::Code::Models {

using namespace BWK::Hollowmere::ECS::Code::Units;
using namespace BWK::Hollowmere::ECS::Code::Currencies;
using BWK::Hollowmere::ECS::Code::Chances::ChanceDataTable;
using BWK::Hollowmere::ECS::Code::Chances::ChancesModel;
using BWK::Hollowmere::ECS::Code::Drops::DropDataTable;
using BWK::Hollowmere::ECS::Code::Drops::DropsModel;
using BWK::Hollowmere::ECS::Code::Flags::FlagsDataTable;
using BWK::Hollowmere::ECS::Code::Flags::FlagsModel;
using BWK::Hollowmere::ECS::Code::Locations::LocationDataTable;
using BWK::Hollowmere::ECS::Code::Locations::LocationDefInitializer;
using BWK::Hollowmere::ECS::Code::Locations::LocationLoadedEvent;
using BWK::Hollowmere::ECS::Code::Progression::RankUpEvent;
using BWK::Hollowmere::ECS::Code::TREVariables::TREVariablesDataTable;
using BWK::Hollowmere::ECS::Code::TREVariables::TREVariablesInitializer;
using Skerrow::Globals::RegisterScriptableGlobalEvent;
using Velloran::Install::ModuleRegistry;
using namespace BWK::Hollowmere::ECS::Code::Construction;
using namespace BWK::Hollowmere::ECS::Code::OfflineBank;

namespace {

// The currency shop, the level loop's events, the battle- and advert-support systems and the
// cheats.
void RegisterShopAndSupportTypes() {
    using namespace BWK::Hollowmere::ECS::Code::CurrenciesStore;
    namespace Code = BWK::Hollowmere::ECS::Code;
    ModuleRegistry::Register<CurrenciesStoreDefInitializer>("CurrenciesStoreDefInitializer");
    ModuleRegistry::Register<CurrenciesStorePurchaseSystem>("CurrenciesStorePurchaseSystem");
    ModuleRegistry::Register<CurrenciesStoreNotifySystem>("CurrenciesStoreNotifySystem");
    RegisterScriptableGlobalEvent<CurrenciesStorePurchasedEvent>("CurrenciesStorePurchasedEvent");
    RegisterScriptableGlobalEvent<AllFreeStoreItemsGrabbedEvent>("AllFreeStoreItemsGrabbedEvent");
    ModuleRegistry::Register<Skerrow::Globals::ScriptableGlobal<Velloran::DropSystem::GlobalVariableListPendingDrop>>(
        "GlobalVariableListPendingDrop");
    RegisterScriptableGlobalEvent<Code::LevelMap::LevelMapStartLevelEvent>("LevelMapStartLevelEvent");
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
}

// The upgrades and gem upgrades: their initializers, systems and purchase events.
void RegisterUpgradeTypes() {
    using namespace BWK::Hollowmere::ECS::Code::Upgrades;
    ModuleRegistry::Register<UpgradeDefInitializer>("UpgradeDefInitializer");
    ModuleRegistry::Register<UpgradeDefComputeSystem>("UpgradeDefComputeSystem");
    ModuleRegistry::Register<UpgradePurchaseSystem>("UpgradePurchaseSystem");
    ModuleRegistry::Register<UpgradeAvailabilitySystem>("UpgradeAvailabilitySystem");
    ModuleRegistry::Register<UpgradeAutoPurchaseSystem>("UpgradeAutoPurchaseSystem");
    ModuleRegistry::Register<HardUpgradeDefInitializer>("HardUpgradeDefInitializer");
    ModuleRegistry::Register<HardUpgradeDefComputeSystem>("HardUpgradeDefComputeSystem");
    ModuleRegistry::Register<HardUpgradePurchaseSystem>("HardUpgradePurchaseSystem");
    RegisterScriptableGlobalEvent<UpgradePurchasedEvent>("UpgradePurchasedEvent");
    RegisterScriptableGlobalEvent<HardUpgradePurchasedEvent>("HardUpgradePurchasedEvent");
}

}  // namespace

void RegisterMetaModels() {
    // Tables
    using Skerrow::TabrelEditorV2::TabrelTableAsset;
    TabrelTableAsset<UnitDataTable>::Register("UnitDataTable");
    TabrelTableAsset<UnitGroupsDataTable>::Register("UnitGroupsDataTable");
    TabrelTableAsset<UnitBuffDataTable>::Register("UnitBuffDataTable");
    TabrelTableAsset<CurrencyDataTable>::Register("CurrencyDataTable");
    TabrelTableAsset<HardCurrencyDataTable>::Register("HardCurrencyDataTable");
    TabrelTableAsset<TREVariablesDataTable>::Register("TREVariablesDataTable");
    TabrelTableAsset<FlagsDataTable>::Register("FlagsDataTable");
    TabrelTableAsset<ChanceDataTable>::Register("ChanceDataTable");
    TabrelTableAsset<DropDataTable>::Register("DropDataTable");
    TabrelTableAsset<LocationDataTable>::Register("LocationDataTable");
    TabrelTableAsset<CurrenciesStore::CurrenciesStoreDataTable>::Register("CurrenciesStoreDataTable");
    TabrelTableAsset<ZombieCollection::ZombieCardsDataTable>::Register("ZombieCardsDataTable");
    TabrelTableAsset<ZombieCollection::ZombieCardRarityDataTable>::Register("ZombieCardRarityDataTable");
    TabrelTableAsset<ConstructionDataTable>::Register("ConstructionDataTable");
    TabrelTableAsset<OfflineBankDataTable>::Register("OfflineBankDataTable");
    TabrelTableAsset<Upgrades::UpgradeDataTable>::Register("UpgradeDataTable");
    TabrelTableAsset<Upgrades::HardUpgradeDataTable>::Register("HardUpgradeDataTable");
    // Table models
    ModuleRegistry::Register<UnitsModel>("UnitsModel");
    ModuleRegistry::Register<UnitGroupsModel>("UnitGroupsModel");
    ModuleRegistry::Register<UnitBuffsModel>("UnitBuffsModel");
    ModuleRegistry::Register<CurrenciesModel>("CurrenciesModel");
    ModuleRegistry::Register<HardCurrenciesModel>("HardCurrenciesModel");
    ModuleRegistry::Register<FlagsModel>("FlagsModel");
    ModuleRegistry::Register<ChancesModel>("ChancesModel");
    ModuleRegistry::Register<DropsModel>("DropsModel");
    ModuleRegistry::Register<ZombieCollection::ZombieCardsModel>("ZombieCardsModel");
    ModuleRegistry::Register<ConstructionsModel>("ConstructionsModel");
    ModuleRegistry::Register<ConstructionContext>("ConstructionContext");
    // Initializers and systems of the scene installers
    ModuleRegistry::Register<TREVariablesInitializer>("TREVariablesInitializer");
    ModuleRegistry::Register<LocationDefInitializer>("LocationDefInitializer");
    ModuleRegistry::Register<ZombieCollection::ZombieCardBoostsInitializer>("ZombieCardBoostsInitializer");
    ModuleRegistry::Register<CurrencyAddSystem>("CurrencyAddSystem");
    ModuleRegistry::Register<EnergyRefillSystem>("EnergyRefillSystem");
    ModuleRegistry::Register<RefillMaxEnergyOnLocationLoadedSystem>("RefillMaxEnergyOnLocationLoadedSystem");
    RegisterShopAndSupportTypes();
    ModuleRegistry::Register<ConstructionBuildingSystem>("ConstructionBuildingSystem");
    ModuleRegistry::Register<ConstructionGameNotificationSystem>("ConstructionGameNotificationSystem");
    ModuleRegistry::Register<BotUpgradeConstructionSystem>("BotUpgradeConstructionSystem");
    ModuleRegistry::Register<OfflineRewardDefInitializer>("OfflineRewardDefInitializer");
    ModuleRegistry::Register<OfflineRewardComputeSystem>("OfflineRewardComputeSystem");
    ModuleRegistry::Register<OfflineRewardSystem>("OfflineRewardSystem");
    RegisterUpgradeTypes();
    // Events
    RegisterScriptableGlobalEvent<CurrencyAddEvent>("CurrencyAddEvent");
    RegisterScriptableGlobalEvent<LocationLoadedEvent>("LocationLoadedEvent");
    RegisterScriptableGlobalEvent<RankUpEvent>("RankUpEvent");
    RegisterScriptableGlobalEvent<ConstructionStartedEvent>("ConstructionStartedEvent");
    RegisterScriptableGlobalEvent<ConstructionCompletedEvent>("ConstructionCompletedEvent");
    // What rows name
    ::Code::RegisterScriptableExpressionContexts();
    Rewards::RegisterGameDropDefinitions();
}

void AddMetaTableTypes(Skerrow::TabrelEditorV2::TabrelTableTypes& types) {
    types.Add<UnitDataTable>("UnitDataTable");
    types.Add<UnitGroupsDataTable>("UnitGroupsDataTable");
    types.Add<UnitBuffDataTable>("UnitBuffDataTable");
    types.Add<CurrencyDataTable>("CurrencyDataTable");
    types.Add<HardCurrencyDataTable>("HardCurrencyDataTable");
    types.Add<TREVariablesDataTable>("TREVariablesDataTable");
    types.Add<FlagsDataTable>("FlagsDataTable");
    types.Add<ChanceDataTable>("ChanceDataTable");
    types.Add<DropDataTable>("DropDataTable");
    types.Add<LocationDataTable>("LocationDataTable");
    types.Add<CurrenciesStore::CurrenciesStoreDataTable>("CurrenciesStoreDataTable");
    types.Add<ZombieCollection::ZombieCardsDataTable>("ZombieCardsDataTable");
    types.Add<ZombieCollection::ZombieCardRarityDataTable>("ZombieCardRarityDataTable");
    types.Add<ConstructionDataTable>("ConstructionDataTable");
    types.Add<OfflineBankDataTable>("OfflineBankDataTable");
    types.Add<Upgrades::UpgradeDataTable>("UpgradeDataTable");
    types.Add<Upgrades::HardUpgradeDataTable>("HardUpgradeDataTable");
}

}  // namespace BWK::Hollowmere::ECS::Code::Models
