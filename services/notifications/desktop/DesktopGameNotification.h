#pragma once
// A notification of the desktop platform: a device notification (hm::sdk::LocalNotification)
// with the game's id and handed-over flag beside it.
//
// Mapping: Title, Body, Data, the icons and the channel (Group) are the device notification's
// texts, an empty text reading back unset; Subtitle is not supported (always unset); BadgeNumber
// is its badge; DeliveryTime its fire time. A new notification has no delivery time; once set it
// cannot be unset again (ArgumentNullException "value").

#include <cstdint>
#include <optional>
#include <string>

#include "platform/sdk/LocalNotificationService.h"
#include "services/notifications/IGameNotification.h"

namespace Brindlewick::Modules::Notifications::Desktop {

class DesktopGameNotification final : public IGameNotification {
public:
    // A new notification delivered on `channelId`.
    explicit DesktopGameNotification(std::string channelId);
    // A delivered device notification, as the service reported it.
    DesktopGameNotification(const hm::sdk::LocalNotification& delivered, bool scheduled);

    std::optional<int32_t> Id() const override { return id_; }
    void SetId(std::optional<int32_t> id) override { id_ = id; }
    std::optional<std::string> Title() const override { return Text(notification_.title); }
    void SetTitle(std::optional<std::string> title) override { notification_.title = title.value_or(""); }
    std::optional<std::string> Body() const override { return Text(notification_.body); }
    void SetBody(std::optional<std::string> body) override { notification_.body = body.value_or(""); }
    std::optional<std::string> Subtitle() const override { return std::nullopt; }
    void SetSubtitle(std::optional<std::string>) override {}
    std::optional<std::string> Data() const override { return Text(notification_.data); }
    void SetData(std::optional<std::string> data) override { notification_.data = data.value_or(""); }
    std::optional<std::string> Group() const override { return Text(notification_.channelId); }
    void SetGroup(std::optional<std::string> group) override { notification_.channelId = group.value_or(""); }
    std::optional<int32_t> BadgeNumber() const override { return notification_.badge; }
    void SetBadgeNumber(std::optional<int32_t> badge) override { notification_.badge = badge; }
    bool ShouldAutoCancel() const override { return notification_.autoCancel; }
    void SetShouldAutoCancel(bool autoCancel) override { notification_.autoCancel = autoCancel; }
    std::optional<hm::core::DateTime> DeliveryTime() const override;
    void SetDeliveryTime(std::optional<hm::core::DateTime> time) override;
    bool Scheduled() const override { return scheduled_; }
    std::optional<std::string> SmallIcon() const override { return Text(notification_.smallIcon); }
    void SetSmallIcon(std::optional<std::string> icon) override { notification_.smallIcon = icon.value_or(""); }
    std::optional<std::string> LargeIcon() const override { return Text(notification_.largeIcon); }
    void SetLargeIcon(std::optional<std::string> icon) override { notification_.largeIcon = icon.value_or(""); }

    // For the platform.
    hm::sdk::LocalNotification& Device() { return notification_; }
    void MarkScheduled(int32_t id) {
        id_ = id;
        scheduled_ = true;
    }

    // Local DateTime <-> the device's local fire time.
    static hm::core::SystemTime ToFireTime(hm::core::DateTime local);
    static hm::core::DateTime FromFireTime(hm::core::SystemTime fireTime);

private:
    static std::optional<std::string> Text(const std::string& text) {
        if (text.empty()) return std::nullopt;
        return text;
    }

    hm::sdk::LocalNotification notification_;
    std::optional<int32_t> id_;
    bool hasDeliveryTime_ = false;
    bool scheduled_ = false;
};

}  // namespace Brindlewick::Modules::Notifications::Desktop
