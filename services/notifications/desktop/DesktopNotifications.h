#pragma once
// The desktop's local notifications for one run: a desktop notification service, registered as
// the notifications platform, polled with the device's local time at every frame.
//
//   DesktopNotifications notifications(engine.Loop());   // at start-up, before the first scene
//
// A due notification is shown as the log line "[Notification] <title>: <body>" and raised on
// `NotificationShown`: the seam where the window's UI draws its toast (nothing draws one yet).
// Polling runs in the Update phase before the scene objects, so the notifications manager hears
// of a delivery in the frame it happens. The registered factory keeps the service after this
// object is gone; the polling and the shown signal end with it.

#include <memory>

#include "platform/core/Signal.h"
#include "platform/engine/FrameLoop.h"
#include "platform/sdk/LocalNotificationService.h"

namespace Brindlewick::Modules::Notifications::Desktop {

class DesktopNotifications {
public:
    // Update-phase order of the poll: after scene loading, before scene objects.
    static constexpr int kPollOrder = -500;

    explicit DesktopNotifications(hm::engine::FrameLoop& loop);
    ~DesktopNotifications();
    DesktopNotifications(const DesktopNotifications&) = delete;
    DesktopNotifications& operator=(const DesktopNotifications&) = delete;

    hm::sdk::DesktopNotificationService& Service() { return *service_; }

    // Each notification as the desktop shows it; the in-window toast subscribes here.
    hm::core::Signal<const hm::sdk::LocalNotification&> NotificationShown;

private:
    std::shared_ptr<hm::sdk::DesktopNotificationService> service_;
    hm::core::Connection poll_;
};

}  // namespace Brindlewick::Modules::Notifications::Desktop
