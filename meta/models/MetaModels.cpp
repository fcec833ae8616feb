#include "meta/models/MetaModels.h"

#include "foundation/install/ModuleRegistry.h"
#include "meta/models/ScriptableTabrelTable.h"
#include "meta/models/units/UnitBuffModel.h"
#include "meta/models/units/UnitGroupsModel.h"
#include "meta/models/units/UnitsModel.h"
#include "meta/progression/ZombieCardsModel.h"

namespace BWK::Hollowmere::ECS::Code::Models {

using namespace BWK::Hollowmere::ECS::Code::Units;
using Velloran::Install::ModuleRegistry;

void RegisterMetaModels() {
    RegisterScriptableTable<UnitDataTable>("UnitDataTable");
    RegisterScriptableTable<UnitGroupsDataTable>("UnitGroupsDataTable");
    RegisterScriptableTable<UnitBuffDataTable>("UnitBuffDataTable");
    ModuleRegistry::Register<UnitsModel>("UnitsModel");
    ModuleRegistry::Register<UnitGroupsModel>("UnitGroupsModel");
    ModuleRegistry::Register<UnitBuffsModel>("UnitBuffsModel");
    RegisterScriptableTable<ZombieCollection::ZombieCardsDataTable>("ZombieCardsDataTable");
    RegisterScriptableTable<ZombieCollection::ZombieCardRarityDataTable>("ZombieCardRarityDataTable");
    ModuleRegistry::Register<ZombieCollection::ZombieCardsModel>("ZombieCardsModel");
}

void AddMetaTableTypes(Skerrow::TabrelEditorV2::TabrelTableTypes& types) {
    types.Add<UnitDataTable>("UnitDataTable");
    types.Add<UnitGroupsDataTable>("UnitGroupsDataTable");
    types.Add<UnitBuffDataTable>("UnitBuffDataTable");
    types.Add<ZombieCollection::ZombieCardsDataTable>("ZombieCardsDataTable");
    types.Add<ZombieCollection::ZombieCardRarityDataTable>("ZombieCardRarityDataTable");
}

}  // namespace BWK::Hollowmere::ECS::Code::Models
