#pragma once
// The meta layer's asset types, registered under their class names.
//
// How to add a table model (row type FooDef, model FooModel):
//   1. FooDef with `TabrelFields()` and FooDataTable : TabrelTable<FooDef> (SelectKey = key).
//   2. FooModel : BaseModel, getters as ModelProperty (ModelProperty.h, BoostSteps.h).
//   3. FoosModel : TabrelTableModel<FooDef, FooModel> with a TableProperty<FooDataTable> read in
//      ReadFields (TableProperty.h), DataTable() and CreateModel().
//   4. Register both here; add assets/tables/Foos.json, assets/models/Foos.json and list
//      "models/Foos" in assets/modules/ScriptableModels.json.

#include "data/tabrel/TabrelTableTypes.h"

namespace BWK::Hollowmere::ECS::Code::Models {

// The table models ("UnitsModel", "UnitGroupsModel", "UnitBuffsModel") and their tables as
// scriptable assets ("UnitDataTable", "UnitGroupsDataTable", "UnitBuffDataTable"). Call once at
// start-up, before the composition root is loaded.
void RegisterMetaModels();

// The same tables for the stand-alone table loader (TabrelTableSet).
void AddMetaTableTypes(Skerrow::TabrelEditorV2::TabrelTableTypes& types);

}  // namespace BWK::Hollowmere::ECS::Code::Models
