#pragma once
// The root flow's construction routes, for `AppFlowState` (IConstructionFlowHost.h):
//
//   route                       modal  fade in / out (s)  page                                 popped by
//   "begin_construction_flow"   popup  0.1 / 0.1          BeginConstructionFlow(key)           its OnComplete
//   "finish_construction_flow"  popup  0.1 / 0.1          FinishConstructionPurchaseFlow(key)  its OnComplete
//
// Every page pops its own route only (OwnRoute.h).

#include <string>

#include "platform/ui/navigation/Route.h"

namespace BWK::Hollowmere::UI::Code {

class ConstructionRoutes {
public:
    static constexpr float kFade = 0.1f;  // seconds, in and out

    static hm::ui::RoutePtr BuildBeginConstructionFlow(std::string constructionKey);
    static hm::ui::RoutePtr BuildFinishConstructionPurchase(std::string constructionKey);
};

}  // namespace BWK::Hollowmere::UI::Code
