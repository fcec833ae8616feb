#pragma once
// The finish-for-gems flow (ConstructionFlows.h). A construction that is not building ends the
// flow at once: no popup, no charge. One whose gem price is not covered shows the not-enough-gems
// popup for that price and ends once it closes (gems bought from there do not finish it here).
// Otherwise the processing popup shows for 0.3 s of real time; then, if the construction still
// builds and the price is still covered, "construction_finish" is sent ({"construction": key
// {"special": the price}}), the price is taken from "Gems" (destination "construction_finish",
// the key), the build completes and a save is requested.
//
// The second test asks again whether it still builds: a build that completed by its timer during
// the popup would otherwise be paid for and completed a second time.
//
// A construction key without its row throws the model's error and a missing model throws; the
// flow base logs the failure and closes the flow. Nothing was paid then.

#include "platform/tasks/Task.h"
#include "ui/app/constructions/ConstructionFlowState.h"
#include "ui/app/constructions/ConstructionFlows.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

class FinishConstructionPurchaseState final : public ConstructionFlowState<FinishConstructionPurchaseFlow> {
public:
    static constexpr const char* kAnalyticsEvent = "construction_finish";

    using ConstructionFlowState::ConstructionFlowState;

protected:
    hm::tasks::Task<> Run() override;
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
