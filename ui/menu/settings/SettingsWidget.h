#pragma once
// The settings popup: the Preferences tab (music, sound and vibration switches, restoring
// purchases, the support desk and, during a level, leaving it) and the Privacy tab (personalised
// adverts, the terms-of-service and privacy-policy pages, the do-not-sell choice). The root flow
// shows it (route "settings"); the settings menu module registers its state (SettingsState.h).

#include <functional>
#include <memory>

#include "platform/ui/core/StateProvider.h"
#include "platform/ui/core/Widget.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

class SettingsWidget final : public hm::ui::StatefulWidget {
public:
    std::unique_ptr<hm::ui::State> CreateState() override { return hm::ui::StateProvider::Create<SettingsWidget>(); }
    std::function<void()> OnClose{};
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
