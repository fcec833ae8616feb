#include "meta/world/Chances.h"

#include "boosts/FloatBoost.h"
#include "boosts/markers/BoostMarkers.h"
#include "meta/models/ScriptableTabrelTable.h"
#include "platform/core/Exceptions.h"

namespace BWK::Hollowmere::ECS::Code::Chances {

float ChanceModel::ChanceValue() const {
    return chanceValue_.Get(*this, kTypeName, "ChanceValue", [this] {
        return def_.baseChance + Boosts::FloatBoost::GetResultValue<Components::ChanceBoostMarker>(Index());
    });
}

const Skerrow::TabrelEditorV2::TabrelTable<ChanceDef>& ChancesModel::DataTable() const {
    if (dataTable_ == nullptr) throw hm::core::InvalidOperationException("ChancesModel '" + Name() + "' has no table");
    return *dataTable_;
}

void ChancesModel::ReadFields(Velloran::Install::ScriptableReader& reader) {
    dataTable_ = &Models::ScriptableTabrelTable<ChanceDataTable>::Read(reader, "dataTable");
}

}  // namespace BWK::Hollowmere::ECS::Code::Chances
