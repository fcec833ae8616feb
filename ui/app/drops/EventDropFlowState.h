#pragma once
// The event drop flow (DropFlows.h): the drops become one (a single drop stays itself, several a
// "list" loot box), queued with source InGame and name "unit_drop", then unlocked. A claim with no
// drops at all queues nothing and logs a warning: an empty loot box would show an empty chest.

#include "platform/tasks/Task.h"
#include "ui/app/drops/DropFlows.h"
#include "ui/app/flow/FlowState.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

class EventDropFlowState final : public FlowState<EventDropFlow> {
public:
    static constexpr const char* kSourceName = "unit_drop";

protected:
    hm::tasks::Task<> Run() override;
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
