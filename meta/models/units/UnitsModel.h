#pragma once
// The unit table model: one UnitModel per row of the unit table, found by unit key.
//
//   assets/models/Units.json:
//   {"type": "UnitsModel",
//    "dataTable": {"defaultValue": "tables/Units", "variant": "globals/AbVariant", "variants": []}}
//
// `Get` of a key without a row throws "Key '<key>' not exist in TabrelTableModel 'Units'";
// callers that may meet an empty or foreign key use `TryGet`.

#include <cstdint>
#include <memory>

#include "meta/models/TableProperty.h"
#include "meta/models/TabrelTableModel.h"
#include "meta/models/units/UnitDataTable.h"
#include "meta/models/units/UnitModel.h"

namespace BWK::Hollowmere::ECS::Code::Units {

class UnitsModel final : public Models::TabrelTableModel<UnitDef, UnitModel> {
public:
    UnitsModel() = default;
    // Built in code (tests, tools).
    explicit UnitsModel(Models::TableProperty<UnitDataTable> dataTable) : dataTable_(std::move(dataTable)) {}

    const Skerrow::TabrelEditorV2::TabrelTable<UnitDef>& DataTable() const override { return *dataTable_.Value(); }
    std::unique_ptr<UnitModel> CreateModel(const UnitDef& row, std::int32_t index) override {
        return std::make_unique<UnitModel>(Lifetime(), row, index);
    }

    void ReadFields(Velloran::Install::ScriptableReader& reader) override {
        dataTable_ = Models::ReadTableProperty<UnitDataTable>(reader, "dataTable");
    }

private:
    Models::TableProperty<UnitDataTable> dataTable_;
};

}  // namespace BWK::Hollowmere::ECS::Code::Units
