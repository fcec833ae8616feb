/*
 * Reads the table property of the reward rows, checks a row when its entity is set up and hands
 * the finished key-to-entity map to the shared lookup builder.
 */
#include "meta/leaderboard/LeaderboardRewardsDefInitializer.h"

#include "data/tabrel/TabrelTableExtensions.h"
#include "platform/core/Exceptions.h"

namespace BWK::Hollowmere::ECS::Code::Leaderboard {

void LeaderboardRewardsDefInitializer::ReadFields(hm::engine::AssetReader& reader) {
    dataTable_ = Models::ReadTableProperty<LeaderboardRewardsDataTable>(reader, "dataTable");
}

void LeaderboardRewardsDefInitializer::Validate(const LeaderboardRewardsDef& row) {
    const std::size_t n = row.itemKey.size();
    const auto fail = [&row](const std::string& what) {
        throw hm::core::InvalidOperationException("Leaderboard reward '" + row.key + "' " + what);
    };
    if (row.position < 1) fail("has position " + std::to_string(row.position) + "; positions count from 1");
    // The lists are read by a common index, so a row with two item keys and one intAmount entry is
    // refused: index 1 would lie past the end.
    if (row.dropType.size() != n || row.bigDoubleAmount.size() != n || row.intAmount.size() != n)
        fail("needs as many dropType, bigDoubleAmount and intAmount entries as itemKey entries (" + std::to_string(n) + ")");
}

void LeaderboardRewardsDefInitializer::SetupDataComponent(hm::ecs::Entity entity, LeaderboardRewardsDef& row, int) {
    try {
        Validate(row);
    } catch (const hm::core::InvalidOperationException&) {
        // Takes the bad row off its entity before the error travels on, so code that looks for
        // this component does not find it.
        entity.Remove<LeaderboardRewardsDef>();
        throw;
    }
}

void LeaderboardRewardsDefInitializer::SetupLookup(std::shared_ptr<const Skerrow::KeyToEntityDictionary> keyToEntity) {
    Skerrow::TabrelTableExtensions::CreateLookup<LeaderboardRewardsDef>(*this, std::move(keyToEntity));
}

}  // namespace BWK::Hollowmere::ECS::Code::Leaderboard
