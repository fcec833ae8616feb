#pragma once
// The concrete tables of the data layer, registered under their class names for the "type" of
// table assets: in a table set (TabrelTableSet.h) and as the installer's scriptable assets
// (TabrelTableAsset.h). Layers above add their own tables the same way.

#include "data/tabrel/TabrelTableTypes.h"

namespace BWK::Hollowmere::ECS::Code::Data {

// LocalizationDataTable, GameNotificationDataTable, ProductDataTable.
void AddDataTableTypes(Skerrow::TabrelEditorV2::TabrelTableTypes& types);
// The same tables as scriptable asset types; once at start-up, before assets load.
void RegisterDataTableAssets();

}  // namespace BWK::Hollowmere::ECS::Code::Data
