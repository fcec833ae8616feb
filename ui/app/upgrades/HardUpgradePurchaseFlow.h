#pragma once
// The gem-upgrade purchase flow: buys the next rank of one gem upgrade, pushed by the root flow
// as "hard_upgrade_purchase_flow" (HardUpgradeRoutes.h). Its state comes from the state registry
// (HardUpgradePurchaseFlowState.h).

#include <memory>
#include <string>

#include "platform/ui/core/StateProvider.h"
#include "ui/app/flow/StatefulFlowWidget.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

class HardUpgradePurchaseFlow final : public StatefulFlowWidget {
public:
    explicit HardUpgradePurchaseFlow(std::string hardUpgradeKey) : HardUpgradeKey(std::move(hardUpgradeKey)) {}
    std::unique_ptr<hm::ui::State> CreateState() override { return hm::ui::StateProvider::Create<HardUpgradePurchaseFlow>(); }

    std::string HardUpgradeKey;  // a gem-upgrade row
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
