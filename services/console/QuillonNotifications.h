#pragma once
// The debug console's "Schedule all notifications": every enabled local notification, the first
// 2 minutes 10 seconds from now (device local time), each next one 10 seconds later.

#include <cstdint>

#include "platform/core/DateTime.h"

namespace Brindlewick::Modules::Notifications {
class GameNotificationsModule;
}

namespace BWK::Hollowmere::Scripts::Console {

class QuillonNotifications {
public:
    static constexpr const char* kActionName = "Schedule all notifications";
    static constexpr std::int64_t kFirstDelaySeconds = 120;  // before the first step
    static constexpr std::int64_t kStepSeconds = 10;         // added before each notification

    // Registers the action; it schedules through the installed GameNotificationsModule.
    static void Setup();
    // Schedules every enabled notification of `notifications` from `now`.
    static void ScheduleAll(Brindlewick::Modules::Notifications::GameNotificationsModule& notifications,
                            hm::core::DateTime now);
};

}  // namespace BWK::Hollowmere::Scripts::Console
