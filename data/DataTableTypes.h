#pragma once
// The concrete tables of the data layer, registered under their class names for the "type" of
// table assets. Layers above add their own tables to the same registry.

#include "data/tabrel/TabrelTableTypes.h"

namespace BWK::Hollowmere::ECS::Code::Data {

// LocalizationDataTable, GameNotificationDataTable, ProductDataTable.
void AddDataTableTypes(Skerrow::TabrelEditorV2::TabrelTableTypes& types);

}  // namespace BWK::Hollowmere::ECS::Code::Data
