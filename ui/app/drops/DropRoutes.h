#pragma once
// The root flow's reward routes and its queue operation, for `AppFlowState` (IDropFlowHost.h):
//
//   route                   modal        fade in / out (s)  page                          popped by
//   "unit_drop"             popup        0.2 / 0.2          UnitDropFlow(watchAd, drop, guid)  its OnComplete
//   "event_drop"            popup        0.2 / 0.2          EventDropFlow(drops)          its OnComplete
//   "location_drop_window"  full screen  0.2 / 0.2          LocationDropWindowWidget(drop)  its Close
//
// Each route keeps its own copy of the drops. Every page pops its own route only (OwnRoute.h).

#include <optional>
#include <string>
#include <vector>

#include "foundation/drops/Drop.h"
#include "foundation/drops/DropSourceType.h"
#include "foundation/drops/GlobalVariableListPendingDrop.h"
#include "platform/ui/navigation/Route.h"

namespace BWK::Hollowmere::UI::Code {

class DropRoutes {
public:
    static constexpr float kFade = 0.2f;  // seconds, in and out

    static hm::ui::RoutePtr BuildUnitDropFlowRoute(bool watchAd, Velloran::DropSystem::Drop drop, std::string dropGuid);
    static hm::ui::RoutePtr BuildEventDropFlowRoute(std::vector<Velloran::DropSystem::Drop> drops);
    static hm::ui::RoutePtr BuildLocationDropWindowRoute(Velloran::DropSystem::Drop drop);

    // Appends the drop with its source, then requests a save: neither the list nor its Add saves.
    static void QueuePendingDrop(Velloran::DropSystem::GlobalVariableListPendingDrop& pendingDrops,
                                 Velloran::DropSystem::Drop drop, Velloran::DropSystem::DropSourceType sourceType,
                                 std::string sourceName, std::optional<std::string> sourceKey);
};

}  // namespace BWK::Hollowmere::UI::Code
