#pragma once
// The usual table model: its table through an A/B variant property (the asset field
// "dataTable", TableProperty.h) and each model built as TModel(Lifetime(), row, index).
//
//   class UnitsModel final : public VariantTableModel<UnitDataTable, UnitModel> {
//   public:
//       using VariantTableModel::VariantTableModel;
//   };

#include <cstdint>
#include <memory>
#include <utility>

#include "platform/engine/assets/AssetReader.h"
#include "meta/models/TableProperty.h"
#include "meta/models/TabrelTableModel.h"

namespace BWK::Hollowmere::ECS::Code::Models {

template <class TTable, class TModel>
class VariantTableModel : public TabrelTableModel<typename TTable::Row, TModel> {
public:
    using Row = typename TTable::Row;

    VariantTableModel() = default;
    // Built in code (tests, tools).
    explicit VariantTableModel(TableProperty<TTable> dataTable) : dataTable_(std::move(dataTable)) {}

    const Skerrow::TabrelEditorV2::TabrelTable<Row>& DataTable() const override { return *dataTable_.Value(); }
    std::unique_ptr<TModel> CreateModel(const Row& row, std::int32_t index) override {
        return std::make_unique<TModel>(this->Lifetime(), row, index);
    }
    void ReadFields(hm::engine::AssetReader& reader) override {
        dataTable_ = ReadTableProperty<TTable>(reader, "dataTable");
    }

private:
    TableProperty<TTable> dataTable_;
};

}  // namespace BWK::Hollowmere::ECS::Code::Models
