/*
 * Runs one upgrade purchase: a first check chooses between buying behind the processing popup and,
 * for rows priced in gems, offering more gems.
 */
#include "ui/app/upgrades/HardUpgradePurchaseFlowState.h"

#include <string>

#include "foundation/globals/GlobalsSaveControl.h"
#include "platform/core/Exceptions.h"
#include "ui/app/navigation/NavigatorExtensions.h"
#include "ui/app/processing/TransactionProcessing.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

hm::tasks::Task<> HardUpgradePurchaseFlowState::Run() {
    if (!hardUpgradePurchaseSystem_)
        throw hm::core::InvalidOperationException(ShortTypeName() + " has no gem-upgrade purchase system");
    ECS::Code::Upgrades::HardUpgradePurchaseSystem& upgrades = *hardUpgradePurchaseSystem_;
    const std::string key = Widget().HardUpgradeKey;
    // A copy: the row lives in the world's storage, which may move while the popups show.
    const std::string type = upgrades.GetUpgrade(key).type;
    if (upgrades.CanPurchase(key)) {
        hm::tasks::Task<> processed = NavigatorExtensions::PushProcessing(FlowNavigator(), WaitTransactionProcessing);
        co_await processed;
        // Asked again because balances or ranks may have changed during the wait. If the upgrade
        // can no longer be bought, nothing is purchased or saved.
        if (upgrades.CanPurchase(key)) {
            upgrades.PurchaseUpgrade(key);
            Skerrow::Globals::GlobalsSaveControl::Save();
        }
        // Leaves on both outcomes of the second check, so a purchase lost during the wait does not
        // go on to the gems popup.
        co_return;
    }
    if (type != kGemsType) co_return;
    hm::tasks::Task<> closed = NavigatorExtensions::PushNotEnoughGemsWithOffers(FlowNavigator(), upgrades.GetUpgradePrice(key));
    co_await closed;
}

}  // namespace BWK::Hollowmere::UI::Code::Widgets
