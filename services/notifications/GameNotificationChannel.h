#pragma once
// A device notification channel, as the notifications module makes one per channel id of the
// notification table.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Brindlewick::Modules::Notifications {

enum class NotificationStyle : int32_t { None = 0, NoSound = 2, Default = 3, Popup = 4 };

enum class PrivacyMode : int32_t { Secret = -1, Private = 0, Public = 1 };

struct GameNotificationChannel {
    std::string Id{};
    std::string Name{};
    std::string Description{};
    bool ShowsBadge = false;
    bool ShowLights = false;
    bool Vibrates = false;
    bool HighPriority = false;  // bypasses do-not-disturb
    NotificationStyle Style = NotificationStyle::None;
    PrivacyMode Privacy = PrivacyMode::Private;
    std::optional<std::vector<int32_t>> VibrationPattern{};  // milliseconds

    friend bool operator==(const GameNotificationChannel&, const GameNotificationChannel&) = default;
};

}  // namespace Brindlewick::Modules::Notifications
