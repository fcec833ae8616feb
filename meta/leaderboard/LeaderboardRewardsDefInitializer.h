#pragma once
// Turns the leaderboard's reward rows into entities when the logic scene starts and publishes
// their key lookup (LookupFilter<LeaderboardRewardsDef>).
//
//   assets/systems/LeaderboardRewardsDefInitializer.json:
//   {"type": "LeaderboardRewardsDefInitializer",
//    "dataTable": {"defaultValue": "tables/LeaderboardRewards", "variant": "globals/AbVariant", "variants": []}}
//
// A row whose lists are not parallel, or whose position is below 1, throws naming the row.

#include <memory>

#include "data/tabrel/TabrelInitializer.h"
#include "foundation/install/ScriptableAsset.h"
#include "meta/leaderboard/LeaderboardRewardsDef.h"
#include "meta/models/TableProperty.h"

namespace BWK::Hollowmere::ECS::Code::Leaderboard {

class LeaderboardRewardsDefInitializer final : public Velloran::Install::ScriptableAsset,
                                               public Skerrow::TabrelInitializer<LeaderboardRewardsDef> {
public:
    LeaderboardRewardsDefInitializer() = default;
    explicit LeaderboardRewardsDefInitializer(Models::TableProperty<LeaderboardRewardsDataTable> dataTable)
        : dataTable_(std::move(dataTable)) {}

    void ReadFields(hm::engine::AssetReader& reader) override;
    const Models::TableProperty<LeaderboardRewardsDataTable>& Table() const { return dataTable_; }

    // Throws InvalidOperationException naming the row and what is wrong with it.
    static void Validate(const LeaderboardRewardsDef& row);

protected:
    const Skerrow::TabrelEditorV2::TabrelTable<LeaderboardRewardsDef>* DataTable() const override { return dataTable_.Value(); }
    void SetupDataComponent(hm::ecs::Entity entity, LeaderboardRewardsDef& row, int index) override;
    void SetupLookup(std::shared_ptr<const Skerrow::KeyToEntityDictionary> keyToEntity) override;

private:
    Models::TableProperty<LeaderboardRewardsDataTable> dataTable_;
};

}  // namespace BWK::Hollowmere::ECS::Code::Leaderboard
