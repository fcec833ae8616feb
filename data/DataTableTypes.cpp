/*
 * Ties each data table class to a string name in two separate registries: a type list supplied by
 * the caller and the installer's global module registry. The two functions do not call each other,
 * so a new table has to be added to both.
 */
#include "data/DataTableTypes.h"

#include "data/localization/LocalizationDataTable.h"
#include "data/notifications/GameNotificationDataTable.h"
#include "data/purchasing/ProductDataTable.h"
#include "data/tabrel/TabrelTableAsset.h"
#include "foundation/install/ModuleRegistry.h"

namespace BWK::Hollowmere::ECS::Code::Data {

void AddDataTableTypes(Skerrow::TabrelEditorV2::TabrelTableTypes& types) {
    types.Add<BWK::Foundation::Scripts::Styles::LocalizationDataTable>("LocalizationDataTable");
    types.Add<Brindlewick::Modules::Notifications::GameNotificationDataTable>("GameNotificationDataTable");
    types.Add<Brindlewick::Modules::Purchasing::ProductDataTable>("ProductDataTable");
}

void RegisterDataTableAssets() {
    using Skerrow::TabrelEditorV2::TabrelTableAsset;
    using Velloran::Install::ModuleRegistry;
    // Registers the asset wrapper, not the bare table, under the same name that AddDataTableTypes
    // uses.
    ModuleRegistry::Register<TabrelTableAsset<BWK::Foundation::Scripts::Styles::LocalizationDataTable>>(
        "LocalizationDataTable");
    ModuleRegistry::Register<TabrelTableAsset<Brindlewick::Modules::Notifications::GameNotificationDataTable>>(
        "GameNotificationDataTable");
    ModuleRegistry::Register<TabrelTableAsset<Brindlewick::Modules::Purchasing::ProductDataTable>>("ProductDataTable");
}

}  // namespace BWK::Hollowmere::ECS::Code::Data
