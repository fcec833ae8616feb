/*
 * Registers the world tables: variables, flags, chances, drops and locations. Each class sits in a
 * scope of its own, but the registered string is the bare class name without that scope, and the
 * caller's types pointer goes to each call unchanged.
 */
#include "meta/models/MetaRegistrations.h"

#include "meta/world/Chances.h"
#include "meta/world/Drops.h"
#include "meta/world/Flags.h"
#include "meta/world/LocationDefInitializer.h"
#include "meta/world/TREVariables.h"

namespace BWK::Hollowmere::ECS::Code::Models {

void RegisterWorldTables(Skerrow::TabrelEditorV2::TabrelTableTypes* types) {
    RegisterTable<TREVariables::TREVariablesDataTable>("TREVariablesDataTable", types);
    RegisterTable<Flags::FlagsDataTable>("FlagsDataTable", types);
    RegisterTable<Chances::ChanceDataTable>("ChanceDataTable", types);
    RegisterTable<Drops::DropDataTable>("DropDataTable", types);
    RegisterTable<Locations::LocationDataTable>("LocationDataTable", types);
}

}  // namespace BWK::Hollowmere::ECS::Code::Models
