#pragma once
// The root flow's gem-upgrade route, for `AppFlowState`:
//
//   route                         modal  fade in / out (s)  page                          popped by
//   "hard_upgrade_purchase_flow"  popup  0.2 / 0.2          HardUpgradePurchaseFlow(key)  its OnComplete

#include <string>

#include "platform/ui/navigation/Route.h"

namespace BWK::Hollowmere::UI::Code {

class HardUpgradeRoutes {
public:
    static constexpr float kFade = 0.2f;  // seconds, in and out

    static hm::ui::RoutePtr BuildHardUpgradePurchaseFlow(std::string hardUpgradeKey);
};

}  // namespace BWK::Hollowmere::UI::Code
