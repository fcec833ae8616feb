#pragma once
// What the root flow offers the gem-upgrade rows: starting the gem-upgrade purchase flow on the
// root navigator ("hard_upgrade_purchase_flow", HardUpgradeRoutes.h). A row finds it above its
// place (`AppFlowState` is one).

#include <string>

namespace BWK::Hollowmere::UI::Code::Widgets {

class IHardUpgradeFlowHost {
public:
    virtual ~IHardUpgradeFlowHost() = default;
    virtual void InitializeHardUpgradePurchase(std::string hardUpgradeKey) = 0;
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
