#pragma once
// The meta layer's asset types, registered under their class names.
//
// How to add a table model (row type FooDef, model FooModel):
//   1. FooDef with `TabrelFields()` and FooDataTable : TabrelTable<FooDef> (SelectKey = key).
//   2. FooModel : BaseModel, getters as ModelProperty (ModelProperty.h, BoostSteps.h).
//   3. FoosModel : TabrelTableModel<FooDef, FooModel> with a TableProperty<FooDataTable> read in
//      ReadFields (TableProperty.h), DataTable() and CreateModel().
//   4. Register the table in the fitting *Tables.cpp (RegisterTable) and the model in
//      MetaModels.cpp; add assets/tables/Foos.json, assets/models/Foos.json and list
//      "models/Foos" in assets/modules/ScriptableModels.json.

#include "data/tabrel/TabrelTableTypes.h"

namespace BWK::Hollowmere::ECS::Code::Models {

// The meta layer's scriptable assets under their class names: the table models and their tables
// (units, groups, buffs, currencies, hard currencies, tuning, flags, chances, drops, locations,
// constructions, offline banks), the initializers and systems that scene installers list, the
// economy's and the constructions' events, the construction context, the expression
// context rows name, and the hard-currency drop definition. Call once at start-up, before the
// composition root is loaded.
void RegisterMetaModels();

// The same tables for the stand-alone table loader (TabrelTableSet).
void AddMetaTableTypes(Skerrow::TabrelEditorV2::TabrelTableTypes& types);

}  // namespace BWK::Hollowmere::ECS::Code::Models
