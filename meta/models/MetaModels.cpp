/*
 * Registers the meta layer's types under the names that assets use, and offers the tables on their
 * own to a stand-alone loader. RegisterMetaModels passes null to the table functions, which sends
 * RegisterTable to the asset registry; AddMetaTableTypes passes a list to the same functions,
 * which fills that list instead. One set of table functions therefore serves both routes, while
 * the models, systems and events listed here go in through RegisterMetaModels alone.
 */
#include "meta/models/MetaModels.h"
#include "meta/models/MetaRegistrations.h"

#include "data/global_expressions/ScriptableGlobalsExpressionContext.h"
#include "foundation/drops/DropDefinitionTypes.h"
#include "foundation/drops/GlobalVariableListPendingDrop.h"
#include "foundation/globals/ScriptableGlobalVariable.h"
#include "foundation/install/ModuleRegistry.h"
#include "meta/ad_offers/AdOffersRegistration.h"
#include "meta/bot/BotSystems.h"
#include "meta/champion/MegaKnightRegistration.h"
#include "meta/economy/ConstructionContext.h"
#include "meta/economy/ConstructionSystems.h"
#include "meta/economy/ConstructionsModel.h"
#include "meta/economy/CurrencySystems.h"
#include "meta/economy/HardCurrencyModel.h"
#include "meta/economy/OfflineRewardDefInitializer.h"
#include "meta/economy/OfflineRewardSystems.h"
#include "meta/leaderboard/LeaderboardRegistration.h"
#include "meta/missions/DailyMissionsRegistration.h"
#include "meta/models/units/UnitBuffModel.h"
#include "meta/models/units/UnitGroupsModel.h"
#include "meta/models/units/UnitsModel.h"
#include "meta/progression/Ranks.h"
#include "meta/progression/ZombieCardBoostsInitializer.h"
#include "meta/progression/ZombieCardsModel.h"
#include "meta/rewards/GameDropDefinitions.h"
#include "meta/world/Chances.h"
#include "meta/world/Drops.h"
#include "meta/world/Flags.h"
#include "meta/world/LocationDefInitializer.h"
#include "meta/world/TREVariables.h"

namespace BWK::Hollowmere::ECS::Code::Models {

using namespace BWK::Hollowmere::ECS::Code::Units;
using namespace BWK::Hollowmere::ECS::Code::Currencies;
using BWK::Hollowmere::ECS::Code::Chances::ChancesModel;
using BWK::Hollowmere::ECS::Code::Drops::DropsModel;
using BWK::Hollowmere::ECS::Code::Flags::FlagsModel;
using BWK::Hollowmere::ECS::Code::Locations::LocationDefInitializer;
using BWK::Hollowmere::ECS::Code::Locations::LocationLoadedEvent;
using BWK::Hollowmere::ECS::Code::Progression::RankUpEvent;
using BWK::Hollowmere::ECS::Code::TREVariables::TREVariablesInitializer;
using Skerrow::Globals::RegisterScriptableGlobalEvent;
using Velloran::Install::ModuleRegistry;
using namespace BWK::Hollowmere::ECS::Code::Construction;
using namespace BWK::Hollowmere::ECS::Code::OfflineBank;


// Mixes three kinds of call: table functions, direct registrations, and helpers that cover a whole
// feature. A type handled by a helper has no line here, so look in the helper before adding one
// that seems absent.
void RegisterMetaModels() {
    // Null is a mode switch here: RegisterTable then calls TabrelTableAsset<Table>::Register. A
    // real pointer would fill a list and leave these table assets unregistered.
    RegisterUnitTables(nullptr);
    RegisterEconomyTables(nullptr);
    RegisterWorldTables(nullptr);
    RegisterProgressionTables(nullptr);
    // Table models
    ModuleRegistry::Register<UnitsModel>("UnitsModel");
    // The string is the name an asset gives as its type. Renaming the class but keeping the string
    // leaves assets valid; changing the string means changing the assets that use it.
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
    ModuleRegistry::Register<Progression::RanksModel>("RanksModel");
    // Initializers and systems of the scene installers
    ModuleRegistry::Register<TREVariablesInitializer>("TREVariablesInitializer");
    ModuleRegistry::Register<LocationDefInitializer>("LocationDefInitializer");
    ModuleRegistry::Register<ZombieCollection::ZombieCardBoostsInitializer>("ZombieCardBoostsInitializer");
    ModuleRegistry::Register<CurrencyAddSystem>("CurrencyAddSystem");
    ModuleRegistry::Register<EnergyRefillSystem>("EnergyRefillSystem");
    ModuleRegistry::Register<RefillMaxEnergyOnLocationLoadedSystem>("RefillMaxEnergyOnLocationLoadedSystem");
    // Registers events too, LevelCompletedEvent among them, so the event block further down is not
    // the full list.
    RegisterShopAndSupportTypes();
    ModuleRegistry::Register<ConstructionBuildingSystem>("ConstructionBuildingSystem");
    ModuleRegistry::Register<ConstructionGameNotificationSystem>("ConstructionGameNotificationSystem");
    ModuleRegistry::Register<BotUpgradeConstructionSystem>("BotUpgradeConstructionSystem");
    ModuleRegistry::Register<OfflineRewardDefInitializer>("OfflineRewardDefInitializer");
    ModuleRegistry::Register<OfflineRewardComputeSystem>("OfflineRewardComputeSystem");
    ModuleRegistry::Register<OfflineRewardSystem>("OfflineRewardSystem");
    RegisterUpgradeTypes();
    // The events that mission trackers read are registered in several places: CurrencyAddEvent
    // below, LevelCompletedEvent and AllFreeStoreItemsGrabbedEvent in RegisterShopAndSupportTypes,
    // UpgradePurchasedEvent in RegisterUpgradeTypes. Removing one of those lines affects the
    // tracker assets that name the event.
    DailyMissions::RegisterDailyMissionsTypes();
    // Takes the same pointer as the table functions and is called from AddMetaTableTypes as well,
    // so a change inside it has to work both for null and for a real list.
    AdOffers::RegisterAdOffersTypes(nullptr);
    Bot::RegisterBotSystems();
    MegaKnight::RegisterMegaKnightTypes();
    Leaderboard::RegisterLeaderboardTypes();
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

// Repeats the table calls of RegisterMetaModels with a list in place of null. A new table function
// must be called in both places, or the loader and the asset registry will know different tables;
// a new table inside an existing function needs no change here.
void AddMetaTableTypes(Skerrow::TabrelEditorV2::TabrelTableTypes& types) {
    RegisterUnitTables(&types);
    RegisterEconomyTables(&types);
    RegisterWorldTables(&types);
    RegisterProgressionTables(&types);
    AdOffers::RegisterAdOffersTypes(&types);
}

}  // namespace BWK::Hollowmere::ECS::Code::Models
