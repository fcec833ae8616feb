/*
 * Narrows the currency-added event to one configured currency; a result of 0 makes the inherited
 * DoUpdate skip the entry.
 */
#include "meta/leaderboard/LeaderboardTrackers.h"

#include "platform/engine/assets/AssetReader.h"

namespace BWK::Hollowmere::ECS::Code::Leaderboard {

void CollectCurrencyChallengeSystem::ReadSettings(hm::engine::AssetReader& reader) {
    currency_ = reader.String("currency", "");
    // An empty key is reported when the asset loads.
    if (currency_.empty()) reader.Fail("currency", "needs a currency key");
}

std::int32_t CollectCurrencyChallengeSystem::Amount(const Args& args) {
    if (args.currencyKey != currency_ || !args.fromNormalGameplay) return 0;
    return args.amount.RoundToIntUnsafe();
}

}  // namespace BWK::Hollowmere::ECS::Code::Leaderboard
