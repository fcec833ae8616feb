#pragma once
// A concrete table asset type whose rows are keyed by their `key` field:
//
//   class UnitDataTable final : public KeyedTabrelTable<UnitDef, UnitDataTable> {};
//
// Each table type stays a type of its own (assets name it, readers cast to it).

#include <memory>
#include <string>

#include "data/tabrel/TabrelTable.h"

namespace BWK::Hollowmere::ECS::Code::Models {

template <class TRow, class TTable>
class KeyedTabrelTable : public Skerrow::TabrelEditorV2::TabrelTable<TRow> {
public:
    const std::string& SelectKey(const TRow& row) const override { return row.key; }

protected:
    std::unique_ptr<Skerrow::TabrelEditorV2::TabrelTableBase> CopyAsset() const override {
        return std::make_unique<TTable>(static_cast<const TTable&>(*this));
    }
};

}  // namespace BWK::Hollowmere::ECS::Code::Models
