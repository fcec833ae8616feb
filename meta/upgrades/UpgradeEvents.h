#pragma once
// The purchase events of upgrades and gem upgrades, raised for the next frame
// (foundation/globals/GlobalEvents.h). Readers: the progression features (analytics, daily
// missions, the leaderboard challenge).
//
//   UpgradePurchasedEvent      {upgradeKey, upgradeLevel: the rank after the purchase,
//                               upgradeType: the currency key that paid, upgradeConstruction}
//   HardUpgradePurchasedEvent  {hardUpgradeKey, hardUpgradeLevel, hardUpgradeType: the gem
//                               currency's key, hardUpgradeConstruction}
//
// Assets: {"type": "UpgradePurchasedEvent"}, {"type": "HardUpgradePurchasedEvent"} (assets/globals/).

#include <cstdint>
#include <string>

#include "foundation/globals/GlobalEvents.h"

namespace BWK::Hollowmere::ECS::Code::Upgrades {

struct UpgradePurchasedEventArgs {
    std::string upgradeKey{};
    std::int32_t upgradeLevel = 0;
    std::string upgradeType{};
    std::string upgradeConstruction{};
};

class UpgradePurchasedEvent final : public Skerrow::Globals::NextFrameEvent<UpgradePurchasedEventArgs> {
public:
    using Args = UpgradePurchasedEventArgs;
    using NextFrameEvent::NextFrameEvent;
};

struct HardUpgradePurchasedEventArgs {
    std::string hardUpgradeKey{};
    std::int32_t hardUpgradeLevel = 0;
    std::string hardUpgradeType{};
    std::string hardUpgradeConstruction{};
};

class HardUpgradePurchasedEvent final : public Skerrow::Globals::NextFrameEvent<HardUpgradePurchasedEventArgs> {
public:
    using Args = HardUpgradePurchasedEventArgs;
    using NextFrameEvent::NextFrameEvent;
};

}  // namespace BWK::Hollowmere::ECS::Code::Upgrades
