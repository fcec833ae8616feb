#pragma once
// Where the notifications module gets its player-facing texts: channel names and descriptions,
// notification titles and bodies, each by the notification table's key.

#include <string>

#include "foundation/install/ScriptableAsset.h"

namespace Brindlewick::Modules::Notifications {

class GameNotificationsLocalizationProvider : public Velloran::Install::ScriptableAsset {
public:
    virtual std::string LocalizeChannelName(const std::string& key) const = 0;
    virtual std::string LocalizeChannelDescription(const std::string& key) const = 0;
    virtual std::string LocalizeNotificationTitle(const std::string& key) const = 0;
    virtual std::string LocalizeNotificationBody(const std::string& key) const = 0;
};

}  // namespace Brindlewick::Modules::Notifications
