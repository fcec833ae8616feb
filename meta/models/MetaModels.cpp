#include "meta/models/MetaModels.h"

#include "data/global_expressions/ScriptableGlobalsExpressionContext.h"
#include "foundation/drops/DropDefinitionTypes.h"
#include "foundation/globals/ScriptableGlobalVariable.h"
#include "foundation/install/ModuleRegistry.h"
#include "meta/economy/CurrencySystems.h"
#include "meta/economy/HardCurrencyDropDefinition.h"
#include "meta/economy/HardCurrencyModel.h"
#include "meta/models/ScriptableTabrelTable.h"
#include "meta/models/units/UnitBuffModel.h"
#include "meta/models/units/UnitGroupsModel.h"
#include "meta/models/units/UnitsModel.h"
#include "meta/progression/ZombieCardBoostsInitializer.h"
#include "meta/progression/ZombieCardsModel.h"
#include "meta/world/Chances.h"
#include "meta/world/Drops.h"
#include "meta/world/Flags.h"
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

void RegisterMetaModels() {
    // Tables
    RegisterScriptableTable<UnitDataTable>("UnitDataTable");
    RegisterScriptableTable<UnitGroupsDataTable>("UnitGroupsDataTable");
    RegisterScriptableTable<UnitBuffDataTable>("UnitBuffDataTable");
    RegisterScriptableTable<CurrencyDataTable>("CurrencyDataTable");
    RegisterScriptableTable<HardCurrencyDataTable>("HardCurrencyDataTable");
    RegisterScriptableTable<TREVariablesDataTable>("TREVariablesDataTable");
    RegisterScriptableTable<FlagsDataTable>("FlagsDataTable");
    RegisterScriptableTable<ChanceDataTable>("ChanceDataTable");
    RegisterScriptableTable<DropDataTable>("DropDataTable");
    RegisterScriptableTable<LocationDataTable>("LocationDataTable");
    RegisterScriptableTable<ZombieCollection::ZombieCardsDataTable>("ZombieCardsDataTable");
    RegisterScriptableTable<ZombieCollection::ZombieCardRarityDataTable>("ZombieCardRarityDataTable");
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
    // Initializers and systems of the scene installers
    ModuleRegistry::Register<TREVariablesInitializer>("TREVariablesInitializer");
    ModuleRegistry::Register<LocationDefInitializer>("LocationDefInitializer");
    ModuleRegistry::Register<ZombieCollection::ZombieCardBoostsInitializer>("ZombieCardBoostsInitializer");
    ModuleRegistry::Register<CurrencyAddSystem>("CurrencyAddSystem");
    ModuleRegistry::Register<EnergyRefillSystem>("EnergyRefillSystem");
    ModuleRegistry::Register<RefillMaxEnergyOnLocationLoadedSystem>("RefillMaxEnergyOnLocationLoadedSystem");
    // Events
    RegisterScriptableGlobalEvent<CurrencyAddEvent>("CurrencyAddEvent");
    RegisterScriptableGlobalEvent<LocationLoadedEvent>("LocationLoadedEvent");
    RegisterScriptableGlobalEvent<RankUpEvent>("RankUpEvent");
    // What rows name
    ::Code::RegisterScriptableExpressionContexts();
    Velloran::DropSystem::DropDefinitionTypes::RegisterAsset<HardCurrencyDropDefinition>("HardCurrencyDropDefinition");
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
    types.Add<ZombieCollection::ZombieCardsDataTable>("ZombieCardsDataTable");
    types.Add<ZombieCollection::ZombieCardRarityDataTable>("ZombieCardRarityDataTable");
}

}  // namespace BWK::Hollowmere::ECS::Code::Models
