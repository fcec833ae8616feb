#pragma once
// The level start as a stand-in that stays until it is popped (root-flow tests).

#include "platform/tasks/WaitUntil.h"
#include "ui/app/flow/FlowState.h"
#include "ui/app/levelstart/StartLevelFlow.h"

namespace BWK::Hollowmere::UI::Code::Testing {

class StartLevelStandIn final : public Widgets::FlowState<Widgets::StartLevelFlow> {
protected:
    hm::tasks::Task<> Run() override {
        const auto never = [] { return false; };
        co_await hm::tasks::WaitUntil(never, Lifetime());
    }
};

}  // namespace BWK::Hollowmere::UI::Code::Testing
