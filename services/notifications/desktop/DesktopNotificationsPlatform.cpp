/*
 * Connects the manager's platform interface to a shared device service. Construction hooks the
 * service's received callback and registers the channels; from then on deliveries come back
 * through `NotificationReceived` as freshly wrapped notifications, while scheduling unwraps the
 * game's notification and passes the device part down. The service can outlive a platform, so the
 * callback is tied to the platform's lifetime.
 */
#include "services/notifications/desktop/DesktopNotificationsPlatform.h"

#include "platform/core/Exceptions.h"
#include "services/notifications/GameNotificationsPlatformFactory.h"
#include "services/notifications/desktop/DesktopGameNotification.h"

namespace Brindlewick::Modules::Notifications::Desktop {

DesktopNotificationsPlatform::DesktopNotificationsPlatform(std::shared_ptr<hm::sdk::INotificationService> service,
                                                           const std::vector<GameNotificationChannel>& channels)
    : service_(std::move(service)) {
    // The parameter has been moved from by now, so the member is the one to test.
    if (!service_) throw hm::core::ArgumentNullException("service");
    // The handler captures `this`, which is why the destructor clears it. Each delivery becomes a
    // new object marked as not scheduled, separate from the one the game handed over.
    service_->SetReceivedHandler([this](const hm::sdk::LocalNotification& delivered) {
        NotificationReceived.InvokeIsolated("DesktopNotificationsPlatform",
                                            std::make_shared<DesktopGameNotification>(delivered, false));
    });
    // Without channels the default id stays empty, and new notifications then read back no Group.
    if (!channels.empty()) defaultChannelId_ = channels.front().Id;
    for (const GameNotificationChannel& channel : channels) {
        std::optional<std::vector<int64_t>> pattern;
        // An absent pattern stays absent, while a present but empty one is passed on as an empty
        // list; the service can tell the two apart.
        if (channel.VibrationPattern)
            pattern = std::vector<int64_t>(channel.VibrationPattern->begin(), channel.VibrationPattern->end());
        service_->RegisterChannel(hm::sdk::NotificationChannel{
            .id = channel.Id,
            .name = channel.Name,
            .description = channel.Description,
            .importance = static_cast<int>(channel.Style),
            .canBypassDnd = channel.HighPriority,
            .canShowBadge = channel.ShowsBadge,
            .enableLights = channel.ShowLights,
            .enableVibration = channel.Vibrates,
            .vibrationPattern = std::move(pattern),
            .lockScreenVisibility = static_cast<int>(channel.Privacy),
        });
    }
}

DesktopNotificationsPlatform::~DesktopNotificationsPlatform() { service_->SetReceivedHandler(nullptr); }

std::unique_ptr<IGameNotificationsPlatform> DesktopNotificationsPlatform::Create(
    std::shared_ptr<hm::sdk::INotificationService> service, const std::vector<GameNotificationChannel>& channels) {
    return std::make_unique<DesktopNotificationsPlatform>(std::move(service), channels);
}

// The stored lambda holds its own reference to the service, so platforms can still be created
// after the caller has let go of it.
void DesktopNotificationsPlatform::Register(std::shared_ptr<hm::sdk::INotificationService> service) {
    GameNotificationsPlatformFactory::RegisterFactoryMethod(
        kTypeName,
        [service](const std::vector<GameNotificationChannel>& channels) { return Create(service, channels); });
}

std::shared_ptr<IGameNotification> DesktopNotificationsPlatform::CreateNotification() {
    return std::make_shared<DesktopGameNotification>(defaultChannelId_);
}

void DesktopNotificationsPlatform::ScheduleNotification(const std::shared_ptr<IGameNotification>& notification) {
    // Tested before the cast: dynamic_cast turns null into null, which would otherwise be reported
    // as another platform's notification.
    if (!notification) throw hm::core::ArgumentNullException("gameNotification");
    auto* desktop = dynamic_cast<DesktopGameNotification*>(notification.get());
    if (desktop == nullptr)
        throw hm::core::ArgumentException("gameNotification is not a notification of this platform");
    // Set on the device part just before it is sent, so it replaces any colour already there.
    desktop->Device().color = kAccentColor;
    const int32_t id = service_->Schedule(desktop->Device(), desktop->Id());
    // Marked only once Schedule has returned, so a throw leaves the id and the flag as they were.
    // If the notification had no id and the service answers 7, Id() is 7 from here on, and
    // scheduling it again passes 7.
    desktop->MarkScheduled(id);
}

std::shared_ptr<IGameNotification> DesktopNotificationsPlatform::GetLastNotification() {
    const std::optional<hm::sdk::LocalNotification> opened = service_->LastOpened();
    if (!opened) return nullptr;
    // Each call wraps the answer in a new object, so changes to one result do not show in the
    // next.
    return std::make_shared<DesktopGameNotification>(*opened, false);
}

}  // namespace Brindlewick::Modules::Notifications::Desktop
