#pragma once
// One row of the notification table: whether a notification key is enabled, its channel, its
// fixed id and its icons. Titles and bodies come from the localization table.

#include <cstdint>
#include <string>
#include <tuple>

#include "data/tabrel/TabrelField.h"

namespace Brindlewick::Modules::Notifications {

struct GameNotificationDef {
    std::string key{};        // also the suffix of its localization keys
    bool enabled = false;     // false: scheduling the key does nothing
    std::string channel{};    // id of the channel it is delivered on
    int32_t id = 0;           // sent with the notification and used to cancel it
    std::string smallIcon{};  // icon resource name; empty: left unset
    std::string largeIcon{};  // icon resource name; empty: left unset

    static constexpr auto TabrelFields() {
        using Skerrow::TabrelEditorV2::TabrelField;
        using Row = GameNotificationDef;
        return std::tuple{TabrelField("key", &Row::key),
                          TabrelField("enabled", &Row::enabled),
                          TabrelField("channel", &Row::channel),
                          TabrelField("id", &Row::id),
                          TabrelField("smallIcon", &Row::smallIcon),
                          TabrelField("largeIcon", &Row::largeIcon)};
    }
};

}  // namespace Brindlewick::Modules::Notifications
