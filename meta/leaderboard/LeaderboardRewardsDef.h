#pragma once
// One reward row of the leaderboard (assets/tables/LeaderboardRewards.json, type
// "LeaderboardRewardsDataTable"): what a final position from `position` on wins in one tier.
// `key` is unique and names the tier it belongs to ("Low_1", "Mid_11", "High_51": the rows of a
// tier are those whose key contains "Low", "Mid" or "High"). The four lists are parallel, one
// reward per index of `itemKey`: a "hard_currency" reward pays `intAmount[i]`, any other
// `bigDoubleAmount[i]`.
//
//   {"key": "Low_1", "position": 1, "dropType": ["hard_currency", "currency"],
//    "itemKey": ["Gems", "Brains"], "bigDoubleAmount": ["0", "5000"], "intAmount": [50, 0]}

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "data/tabrel/TabrelBigDouble.h"
#include "data/tabrel/TabrelField.h"
#include "foundation/numeric/BigDouble.h"
#include "meta/models/KeyedTabrelTable.h"

namespace BWK::Hollowmere::ECS::Code::Leaderboard {

struct LeaderboardRewardsDef {
    std::string key{};
    std::int32_t position = 1;  // the lowest 1-based final position the row applies to
    std::vector<std::string> dropType{};
    std::vector<std::string> itemKey{};
    std::vector<Skerrow::Numeric::BigDouble> bigDoubleAmount{};
    std::vector<std::int32_t> intAmount{};

    static constexpr auto TabrelFields() {
        using Skerrow::TabrelEditorV2::TabrelField;
        using D = LeaderboardRewardsDef;
        return std::tuple{TabrelField("key", &D::key),
                          TabrelField("position", &D::position),
                          TabrelField("dropType", &D::dropType),
                          TabrelField("itemKey", &D::itemKey),
                          TabrelField("bigDoubleAmount", &D::bigDoubleAmount),
                          TabrelField("intAmount", &D::intAmount)};
    }
};

class LeaderboardRewardsDataTable final
    : public Models::KeyedTabrelTable<LeaderboardRewardsDef, LeaderboardRewardsDataTable> {};

}  // namespace BWK::Hollowmere::ECS::Code::Leaderboard
