#pragma once
// The unit drop flow (DropFlows.h). With `WatchAd`, the processing popup covers the rewarded
// advert "Unit_Drop"; only a completed advert opens the drop, any other result shows the
// "Ad_Not_Available" alert and leaves the drop on the map to be tapped again. Opening marks the
// drop's entities as opened, queues the drop (source Ads, "unit_drop", no key, advert or not) and
// unlocks it, waiting for the unlocking flow.

#include "platform/tasks/Task.h"
#include "ui/app/drops/DropFlows.h"
#include "ui/app/drops/IDropEntities.h"
#include "ui/app/flow/FlowState.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

class UnitDropFlowState final : public FlowState<UnitDropFlow> {
public:
    static constexpr const char* kAdPlacement = "Unit_Drop";
    static constexpr const char* kSourceName = "unit_drop";

    explicit UnitDropFlowState(IDropEntities& dropEntities) : dropEntities_(dropEntities) {}

    hm::tasks::Task<> OpenDrop();

protected:
    hm::tasks::Task<> Run() override;

private:
    IDropEntities& dropEntities_;
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
