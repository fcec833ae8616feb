/*
 * Computes a chance's percentage from its row and the boosts on it, and ties the table model to
 * its data table.
 */
#include "meta/world/Chances.h"

#include "boosts/FloatBoost.h"
#include "boosts/markers/BoostMarkers.h"
#include "data/tabrel/TabrelTableAsset.h"
#include "platform/core/Exceptions.h"

namespace BWK::Hollowmere::ECS::Code::Chances {

float ChanceModel::ChanceValue() const {
    return chanceValue_.Get(*this, kTypeName, "ChanceValue", [this] {
        // Boosts are added as percentage points, not multiplied: a base of 20 with boosts
        // totalling 5 gives 25.
        return def_.baseChance + Boosts::FloatBoost::GetResultValue<Components::ChanceBoostMarker>(Index());
    });
}

const Skerrow::TabrelEditorV2::TabrelTable<ChanceDef>& ChancesModel::DataTable() const {
    // Reached when neither the constructor nor ReadFields supplied a table.
    if (dataTable_ == nullptr) throw hm::core::InvalidOperationException("ChancesModel '" + Name() + "' has no table");
    return *dataTable_;
}

void ChancesModel::ReadFields(hm::engine::AssetReader& reader) {
    dataTable_ = &Skerrow::TabrelEditorV2::TabrelTableAsset<ChanceDataTable>::Read(reader, "dataTable");
}

}  // namespace BWK::Hollowmere::ECS::Code::Chances
