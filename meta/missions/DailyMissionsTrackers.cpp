/*
 * Reads what each keyed tracker counts from its asset, and for currency turns one event entry into
 * the amount that DoUpdate adds to the slot.
 */
#include "meta/missions/DailyMissionsTrackers.h"

#include "platform/engine/assets/AssetReader.h"

namespace BWK::Hollowmere::ECS::Code::DailyMissions {

void DailyMissionsCollectCurrencySystem::ReadSettings(hm::engine::AssetReader& reader) {
    currency_ = reader.String("currency", "");
    if (currency_.empty()) reader.Fail("currency", "needs a currency key");
}

std::int32_t DailyMissionsCollectCurrencySystem::Amount(const Args& args) {
    // Another currency or a non-gameplay addition gives 0, which DoUpdate skips.
    if (args.currencyKey != currency_ || !args.fromNormalGameplay) return 0;
    return args.amount.RoundToIntUnsafe();
}

void DailyMissionsPurchaseUpgradeSystem::ReadSettings(hm::engine::AssetReader& reader) {
    upgradeType_ = reader.String("upgradeType", "");
    if (upgradeType_.empty()) reader.Fail("upgradeType", "needs an upgrade type");
}

// No Fail on an empty key, since Amount then matches every chest.
void DailyMissionsOpenChestSystem::ReadSettings(hm::engine::AssetReader& reader) { itemKey_ = reader.String("itemKey", ""); }

}  // namespace BWK::Hollowmere::ECS::Code::DailyMissions
