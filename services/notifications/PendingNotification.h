#pragma once
// An entry of the manager's queue: a notification the game asked for while in the foreground.
// Copies share the notification.

#include <memory>

#include "platform/core/Exceptions.h"
#include "services/notifications/IGameNotification.h"

namespace Brindlewick::Modules::Notifications {

class PendingNotification {
public:
    // Throws ArgumentNullException naming "notification" when it is null.
    explicit PendingNotification(std::shared_ptr<IGameNotification> notification)
        : notification_(std::move(notification)) {
        if (!notification_) throw hm::core::ArgumentNullException("notification");
    }

    IGameNotification& Notification() const { return *notification_; }
    const std::shared_ptr<IGameNotification>& SharedNotification() const { return notification_; }

private:
    std::shared_ptr<IGameNotification> notification_;
};

}  // namespace Brindlewick::Modules::Notifications
