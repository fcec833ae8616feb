#pragma once
// The unit table asset: rows of UnitDef keyed by `key` (assets/tables/Units.json, type
// "UnitDataTable").

#include <memory>
#include <string>

#include "data/tabrel/TabrelTable.h"
#include "meta/models/units/UnitDef.h"

namespace BWK::Hollowmere::ECS::Code::Units {

class UnitDataTable final : public Skerrow::TabrelEditorV2::TabrelTable<UnitDef> {
public:
    const std::string& SelectKey(const UnitDef& row) const override { return row.key; }

protected:
    std::unique_ptr<Skerrow::TabrelEditorV2::TabrelTableBase> CopyAsset() const override {
        return std::make_unique<UnitDataTable>(*this);
    }
};

}  // namespace BWK::Hollowmere::ECS::Code::Units
