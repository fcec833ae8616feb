#pragma once
// Chances: named probabilities in percent, raised by boosts (assets/tables/Chances.json, type
// "ChanceDataTable"). The battle reads ChanceValue and rolls with PercentUtils::Roll.
//
//   ChanceModel& recover = chances.Get(CoreConstants::Chances::BRAINS_RECOVER);
//   if (PercentUtils::Roll(recover.ChanceValue())) ...
//
// ChanceValue = baseChance + the sum of the ChanceBoostMarker boosts at the row index (computed,
// following the boosts' levels at once). The table model reads its table directly, not by
// variant.

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>

#include "data/tabrel/TabrelField.h"
#include "foundation/install/ScriptableReferences.h"
#include "meta/models/BaseModel.h"
#include "meta/models/KeyedTabrelTable.h"
#include "meta/models/ModelProperty.h"
#include "meta/models/TabrelTableModel.h"

namespace BWK::Hollowmere::ECS::Code::Chances {

struct ChanceDef {
    std::string key{};
    float baseChance = 0.0f;  // percent: 0 never, 100 always

    static constexpr auto TabrelFields() {
        using Skerrow::TabrelEditorV2::TabrelField;
        return std::tuple{TabrelField("key", &ChanceDef::key), TabrelField("baseChance", &ChanceDef::baseChance)};
    }
};

class ChanceDataTable final : public Models::KeyedTabrelTable<ChanceDef, ChanceDataTable> {};

class ChanceModel final : public Models::BaseModel {
public:
    static constexpr const char* kTypeName = "BWK.Hollowmere.ECS.Code.Chances.ChanceModel";

    ChanceModel(hm::reactive::Lifetime lifetime, const ChanceDef& row, std::int32_t index)
        : BaseModel(std::move(lifetime), row.key, index), def_(row) {}

    const ChanceDef& Def() const { return def_; }
    // Percent.
    float ChanceValue() const;

private:
    const ChanceDef def_;
    Models::ModelProperty<float> chanceValue_;
};

// assets/models/Chances.json: {"type": "ChancesModel", "dataTable": "tables/Chances"}
class ChancesModel final : public Models::TabrelTableModel<ChanceDef, ChanceModel> {
public:
    ChancesModel() = default;
    explicit ChancesModel(const ChanceDataTable* dataTable) : dataTable_(dataTable) {}

    const Skerrow::TabrelEditorV2::TabrelTable<ChanceDef>& DataTable() const override;
    std::unique_ptr<ChanceModel> CreateModel(const ChanceDef& row, std::int32_t index) override {
        return std::make_unique<ChanceModel>(Lifetime(), row, index);
    }
    void ReadFields(hm::engine::AssetReader& reader) override;

private:
    const ChanceDataTable* dataTable_ = nullptr;
};

}  // namespace BWK::Hollowmere::ECS::Code::Chances
