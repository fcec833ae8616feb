/*
 * Registers the unit, unit group and unit buff tables, each under its class name as a string, and
 * hands the caller's types pointer on to each RegisterTable call unchanged.
 */
#include "meta/models/MetaRegistrations.h"

#include "meta/models/units/UnitBuffModel.h"
#include "meta/models/units/UnitGroupsModel.h"
#include "meta/models/units/UnitsModel.h"

namespace BWK::Hollowmere::ECS::Code::Models {

using namespace BWK::Hollowmere::ECS::Code::Units;

void RegisterUnitTables(Skerrow::TabrelEditorV2::TabrelTableTypes* types) {
    RegisterTable<UnitDataTable>("UnitDataTable", types);
    RegisterTable<UnitGroupsDataTable>("UnitGroupsDataTable", types);
    RegisterTable<UnitBuffDataTable>("UnitBuffDataTable", types);
}

}  // namespace BWK::Hollowmere::ECS::Code::Models
