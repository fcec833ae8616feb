#pragma once
// One local notification as the game fills it in: made by a platform (`CreateNotification`),
// filled with texts, channel and time, and handed to the manager. Every field may be unset;
// `Scheduled` says whether the platform has taken it over (read-only for the game).
//
// The delivery time is the device's local time. A platform may not support every field: an
// unsupported one reads back unset, whatever was set.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/DateTime.h"

namespace Brindlewick::Modules::Notifications {

class IGameNotification {
public:
    virtual ~IGameNotification() = default;

    virtual std::optional<int32_t> Id() const = 0;
    virtual void SetId(std::optional<int32_t> id) = 0;
    virtual std::optional<std::string> Title() const = 0;
    virtual void SetTitle(std::optional<std::string> title) = 0;
    virtual std::optional<std::string> Body() const = 0;
    virtual void SetBody(std::optional<std::string> body) = 0;
    virtual std::optional<std::string> Subtitle() const = 0;
    virtual void SetSubtitle(std::optional<std::string> subtitle) = 0;
    virtual std::optional<std::string> Data() const = 0;
    virtual void SetData(std::optional<std::string> data) = 0;
    // The id of the channel it is delivered on.
    virtual std::optional<std::string> Group() const = 0;
    virtual void SetGroup(std::optional<std::string> group) = 0;
    virtual std::optional<int32_t> BadgeNumber() const = 0;
    virtual void SetBadgeNumber(std::optional<int32_t> badge) = 0;
    // Tapping it removes it.
    virtual bool ShouldAutoCancel() const = 0;
    virtual void SetShouldAutoCancel(bool autoCancel) = 0;
    virtual std::optional<hm::core::DateTime> DeliveryTime() const = 0;
    virtual void SetDeliveryTime(std::optional<hm::core::DateTime> time) = 0;
    virtual bool Scheduled() const = 0;
    // Icon resource names.
    virtual std::optional<std::string> SmallIcon() const = 0;
    virtual void SetSmallIcon(std::optional<std::string> icon) = 0;
    virtual std::optional<std::string> LargeIcon() const = 0;
    virtual void SetLargeIcon(std::optional<std::string> icon) = 0;
};

}  // namespace Brindlewick::Modules::Notifications
