#pragma once
// The device's local notifications as the manager uses them: make a notification, hand it over
// for delivery, cancel or dismiss it, and hear about notifications delivered while the game runs.
// Destroying the platform lets go of the device service. Main thread only.

#include <cstdint>
#include <memory>

#include "platform/core/Signal.h"
#include "services/notifications/IGameNotification.h"

namespace Brindlewick::Modules::Notifications {

class IGameNotificationsPlatform {
public:
    virtual ~IGameNotificationsPlatform() = default;

    // A notification delivered while the game runs.
    hm::core::Signal<const std::shared_ptr<IGameNotification>&> NotificationReceived;

    // A new empty notification of this platform.
    virtual std::shared_ptr<IGameNotification> CreateNotification() = 0;
    // Hands it to the device; afterwards it is `Scheduled` and has an id. Throws
    // ArgumentNullException for null and ArgumentException for another platform's notification.
    virtual void ScheduleNotification(const std::shared_ptr<IGameNotification>& notification) = 0;
    virtual void CancelNotification(int32_t id) = 0;
    // Removes a delivered notification from the device's list.
    virtual void DismissNotification(int32_t id) = 0;
    virtual void CancelAllScheduledNotifications() = 0;
    virtual void DismissAllDisplayedNotifications() = 0;
    // The notification the game was opened with; null when none.
    virtual std::shared_ptr<IGameNotification> GetLastNotification() = 0;
    virtual void OnForeground() = 0;
    virtual void OnBackground() = 0;
};

}  // namespace Brindlewick::Modules::Notifications
