#pragma once
// What the root flow offers the reward screens: queueing a pending drop and opening the drop
// routes on the root navigator (DropRoutes.h builds them). The drop states find it above their
// place, as `AppFlowState.Of(context)`.

#include <optional>
#include <string>
#include <vector>

#include "foundation/drops/Drop.h"
#include "foundation/drops/DropSourceType.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

class IDropFlowHost {
public:
    virtual ~IDropFlowHost() = default;

    // Appends the drop with its source to the pending-drop list and requests a save
    // (QueuePendingDrop in DropRoutes.h does exactly that).
    virtual void QueuePendingDrop(Velloran::DropSystem::Drop drop, Velloran::DropSystem::DropSourceType sourceType,
                                  std::string sourceName, std::optional<std::string> sourceKey) = 0;
    // Push "unit_drop", "event_drop" and "location_drop_window"; none waits.
    virtual void ShowUnitDrop(bool watchAd, Velloran::DropSystem::Drop drop, std::string dropGuid) = 0;
    virtual void ShowEventDrops(std::vector<Velloran::DropSystem::Drop> drops) = 0;
    virtual void ShowLocationDropWindow(Velloran::DropSystem::Drop drop) = 0;
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
