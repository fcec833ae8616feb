#pragma once
// Keeps the notifications handed to the device at the last pause, so the next return to the
// foreground (in this run or the next) can queue them again.

#include <memory>
#include <optional>
#include <vector>

#include "services/notifications/IGameNotification.h"
#include "services/notifications/IGameNotificationsPlatform.h"
#include "services/notifications/PendingNotification.h"

namespace Brindlewick::Modules::Notifications {

class IPendingNotificationsSerializer {
public:
    virtual ~IPendingNotificationsSerializer() = default;
    // Replaces what was kept with `notifications`.
    virtual void Serialize(const std::vector<PendingNotification>& notifications) = 0;
    // What was kept, as new notifications of `platform`, in the order they were kept; none when
    // nothing was kept.
    virtual std::optional<std::vector<std::shared_ptr<IGameNotification>>> Deserialize(
        IGameNotificationsPlatform& platform) = 0;
};

}  // namespace Brindlewick::Modules::Notifications
