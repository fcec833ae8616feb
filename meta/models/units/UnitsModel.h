#pragma once
// The unit table model: one UnitModel per row of the unit table, found by unit key.
//
//   assets/models/Units.json:
//   {"type": "UnitsModel",
//    "dataTable": {"defaultValue": "tables/Units", "variant": "globals/AbVariant", "variants": []}}
//
// `Get` of a key without a row throws "Key '<key>' not exist in TabrelTableModel 'Units'";
// callers that may meet an empty or foreign key use `TryGet`.

#include "meta/models/VariantTableModel.h"
#include "meta/models/units/UnitDataTable.h"
#include "meta/models/units/UnitModel.h"

namespace BWK::Hollowmere::ECS::Code::Units {

class UnitsModel final : public Models::VariantTableModel<UnitDataTable, UnitModel> {
public:
    using VariantTableModel::VariantTableModel;
};

}  // namespace BWK::Hollowmere::ECS::Code::Units
