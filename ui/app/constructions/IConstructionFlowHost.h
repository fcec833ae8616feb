#pragma once
// What the root flow offers the construction flows: starting the finish-for-gems flow on the root
// navigator (ConstructionRoutes.h builds its route), as `AppFlowState.Of(context)`. The begin
// flow finds it above its place.

#include <string>

#include "platform/tasks/Task.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

class IConstructionFlowHost {
public:
    virtual ~IConstructionFlowHost() = default;
    // Pushes "finish_construction_flow" for the key; completes when that flow is popped.
    virtual hm::tasks::Task<> InitiateFinishConstructionPurchase(std::string constructionKey) = 0;
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
