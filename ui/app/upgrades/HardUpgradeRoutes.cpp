/*
 * Builds the popup route that carries the key of the upgrade to buy into its flow page, with the
 * same fade time both ways.
 */
#include "ui/app/upgrades/HardUpgradeRoutes.h"

#include <utility>

#include "ui/app/navigation/OwnRoute.h"
#include "ui/app/upgrades/HardUpgradePurchaseFlow.h"

namespace BWK::Hollowmere::UI::Code {

hm::ui::RoutePtr HardUpgradeRoutes::BuildHardUpgradePurchaseFlow(std::string hardUpgradeKey) {
    return OwnFlowFadeRoute<Widgets::HardUpgradePurchaseFlow>({"hard_upgrade_purchase_flow", hm::ui::ModalType::Popup},
                                                              kFade, kFade, std::move(hardUpgradeKey));
}

}  // namespace BWK::Hollowmere::UI::Code
