#pragma once
// The begin-construction flow (ConstructionFlows.h). While the construction may begin (a free
// builder unless it builds in no time, below its top rank, not locked by level, every price
// covered) it begins, pays and requests a save, and the flow ends. Otherwise the
// all-builders-busy popup asks the player: closed ends the flow without a change; finish starts
// the finish-for-gems flow for the cheapest running build through the root flow
// (IConstructionFlowHost.h), waits until it is popped and tries again. Nothing running to finish
// ends the flow.
//
// There is no limit on the tries, but each one follows a "finish" the player gave in the popup
// shown after the last refusal: a popup that goes without that answer (closed from outside, its
// navigator gone) ends the flow. A construction that is building (already, or begun elsewhere
// while the flow waited) is not begun again, which would pay a second time and restart its build:
// the flow logs a warning and ends.
//
// A construction key without its row throws the model's error, and a missing model or root flow
// throws; the flow base logs the failure and closes the flow.

#include "platform/tasks/Task.h"
#include "ui/app/constructions/ConstructionFlowState.h"
#include "ui/app/constructions/ConstructionFlows.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

class BeginConstructionFlowState final : public ConstructionFlowState<BeginConstructionFlow> {
public:
    using ConstructionFlowState::ConstructionFlowState;

protected:
    hm::tasks::Task<> Run() override;
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
