/*
 * Picks the boost values a gem upgrade shows for a rank and the rank after it, from the first
 * usable of its three lists, and passes the row's construction requirement to the shared cache of
 * parsed texts.
 */
#include "meta/upgrades/HardUpgradeDefComponent.h"

#include "meta/upgrades/CacheForUpgradeDefComponent.h"
#include "meta/upgrades/UpgradeWiring.h"

namespace BWK::Hollowmere::ECS::Code::Upgrades {

bool HardUpgradeDefComponent::TryGetBoostValue(int n, BigDouble& current, BigDouble& next) const {
    // The array holds addresses of the members, so no shared_ptr is copied. Its order decides
    // which boost is shown when a row fills several lists.
    for (const std::shared_ptr<BigDoubleList>* list :
         {&boostUnitSpawnCost, &boostCurrencyLimitPercent, &boostCurrencyRatePercent}) {
        if (*list == nullptr || !(*list)->IsValid()) continue;
        current = (**list)[n];
        next = (**list)[n + 1];
        return true;
    }
    return detail::NoBoostFound("HardUpgradeDefComponent", key, current, next);
}

std::int32_t HardUpgradeDefComponent::GetRequiredConstructionLevelForUpgradeLevel(std::int32_t upgradeLevel) const {
    return CacheForUpgradeDefComponent::GetRequiredConstructionLevel(requiredConstructionLevels, upgradeLevel, key);
}

}  // namespace BWK::Hollowmere::ECS::Code::Upgrades
