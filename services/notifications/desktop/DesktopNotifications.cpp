/*
 * Runs one notification service: passes what it shows on to `NotificationShown`, offers it to the
 * platform factory, and polls it from the frame loop.
 */
#include "services/notifications/desktop/DesktopNotifications.h"

#include "platform/core/Clock.h"
#include "services/notifications/desktop/DesktopNotificationsPlatform.h"

namespace Brindlewick::Modules::Notifications::Desktop {

DesktopNotifications::DesktopNotifications(hm::engine::FrameLoop& loop)
    : service_(std::make_shared<hm::sdk::DesktopNotificationService>()) {
    service_->SetShownHandler(
        [this](const hm::sdk::LocalNotification& shown) { NotificationShown.InvokeIsolated("Notification", shown); });
    DesktopNotificationsPlatform::Register(service_);
    // The hook holds a bare pointer; `poll_` is declared after `service_`, so it is destroyed
    // first.
    poll_ = loop.AddHook(hm::engine::FramePhase::Update, kPollOrder, "DesktopNotifications",
                         [service = service_.get()] { service->Poll(hm::core::Clocks::LocalNow()); });
}

// The registered factory still shares the service, so the callback that captured `this` must be
// cleared here.
DesktopNotifications::~DesktopNotifications() { service_->SetShownHandler(nullptr); }

}  // namespace Brindlewick::Modules::Notifications::Desktop
