#pragma once
// The notifications platform of the desktop build, over the device's local-notification service
// (hm::sdk::INotificationService; the desktop stand-in shows due notifications as log lines).
//
//   DesktopNotificationsPlatform::Register(service);   // at start-up, before the first scene
//                                                      // (DesktopNotifications does it)
//
// `Create(channels)` registers every channel with the service (importance = the channel's style,
// lock-screen visibility = its privacy) and takes the first channel's id as the default channel
// of new notifications. Scheduling sends a notification with its own id when it has one, else
// with the id the service gives, in the game's accent colour. Foreground and background need
// nothing on this platform. The factory and every platform share the service.

#include <memory>
#include <string>
#include <vector>

#include "platform/sdk/LocalNotificationService.h"
#include "services/notifications/GameNotificationChannel.h"
#include "services/notifications/IGameNotificationsPlatform.h"

namespace Brindlewick::Modules::Notifications::Desktop {

class DesktopNotificationsPlatform final : public IGameNotificationsPlatform {
public:
    static constexpr const char* kTypeName = "Brindlewick.Modules.Notifications.Desktop.DesktopNotificationsPlatform";
    static constexpr hm::core::Color kAccentColor{0.05f, 0.88f, 0.33f, 1.0f};

    DesktopNotificationsPlatform(std::shared_ptr<hm::sdk::INotificationService> service,
                                 const std::vector<GameNotificationChannel>& channels);
    // Lets go of the service's received callback.
    ~DesktopNotificationsPlatform() override;

    static std::unique_ptr<IGameNotificationsPlatform> Create(std::shared_ptr<hm::sdk::INotificationService> service,
                                                              const std::vector<GameNotificationChannel>& channels);
    // Registers `Create` over `service` with GameNotificationsPlatformFactory.
    static void Register(std::shared_ptr<hm::sdk::INotificationService> service);

    const std::string& DefaultChannelId() const { return defaultChannelId_; }

    std::shared_ptr<IGameNotification> CreateNotification() override;
    void ScheduleNotification(const std::shared_ptr<IGameNotification>& notification) override;
    void CancelNotification(int32_t id) override { service_->CancelScheduled(id); }
    void DismissNotification(int32_t id) override { service_->CancelDisplayed(id); }
    void CancelAllScheduledNotifications() override { service_->CancelAllScheduled(); }
    void DismissAllDisplayedNotifications() override { service_->CancelAllDisplayed(); }
    std::shared_ptr<IGameNotification> GetLastNotification() override;
    void OnForeground() override {}
    void OnBackground() override {}

private:
    std::shared_ptr<hm::sdk::INotificationService> service_;
    std::string defaultChannelId_;
};

}  // namespace Brindlewick::Modules::Notifications::Desktop
