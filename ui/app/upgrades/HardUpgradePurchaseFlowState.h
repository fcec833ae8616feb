#pragma once
// The gem-upgrade purchase flow (HardUpgradePurchaseFlow.h). An upgrade that can be bought (valid,
// below its top rank, its price covered by the currency its row's `type` names, the construction
// rank its next level needs reached) is bought behind the processing popup: 0.3 s of real time,
// then, if it can still be bought, the purchase and a save request. One that cannot be bought
// shows the not-enough-gems popup for its full price when its `type` is "Gems" (gems bought from
// there do not buy it here), and ends silently for any other currency.
//
// An upgrade key without its row throws the lookup's error and a missing system throws; the flow
// base logs the failure and closes the flow.

#include "meta/upgrades/HardUpgradeSystems.h"
#include "platform/tasks/Task.h"
#include "ui/app/flow/FlowState.h"
#include "ui/app/navigation/UITransitions.h"
#include "ui/app/upgrades/HardUpgradePurchaseFlow.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

class HardUpgradePurchaseFlowState final : public FlowState<HardUpgradePurchaseFlow> {
public:
    static constexpr const char* kGemsType = "Gems";

    // `hardUpgradePurchaseSystem` may be null (an empty module reference): the run then fails.
    explicit HardUpgradePurchaseFlowState(ECS::Code::Upgrades::HardUpgradePurchaseSystem* hardUpgradePurchaseSystem)
        : hardUpgradePurchaseSystem_(hardUpgradePurchaseSystem) {}

    hm::ui::Color BackgroundColor() const override { return UITransitions::DefaultBgColor; }

protected:
    hm::tasks::Task<> Run() override;

private:
    ECS::Code::Upgrades::HardUpgradePurchaseSystem* hardUpgradePurchaseSystem_;
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
