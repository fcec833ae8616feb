/*
 * Registers a console action that spreads the enabled notifications over time by stepping a tick
 * count once per key.
 */
#include "services/console/QuillonNotifications.h"

#include "platform/core/DebugConsole.h"
#include "services/notifications/GameNotificationsModule.h"

namespace BWK::Hollowmere::Scripts::Console {

void QuillonNotifications::Setup() {
    hm::core::DebugConsole::RegisterAction(kActionName, [] {
        using Brindlewick::Modules::Notifications::GameNotificationsModule;
        // The module and the current time are looked up when the action runs, not at Setup, so
        // each use counts from its own moment.
        ScheduleAll(Velloran::Install::SingletonScriptableModule<GameNotificationsModule>::Instance(),
                    hm::core::DateTime::Now());
    });
}

void QuillonNotifications::ScheduleAll(Brindlewick::Modules::Notifications::GameNotificationsModule& notifications,
                                       hm::core::DateTime now) {
    using hm::core::DateTime;
    std::int64_t ticks = now.Ticks() + kFirstDelaySeconds * DateTime::TicksPerSecond;
    for (const std::string& key : notifications.EnumerateAllNotifications(false)) {
        ticks += kStepSeconds * DateTime::TicksPerSecond;
        // Ticks alone do not say whether a time is local or UTC, so the kind of `now` is carried
        // over.
        notifications.ScheduleNotification(key, DateTime(ticks, now.Kind()));
    }
}

}  // namespace BWK::Hollowmere::Scripts::Console
