#pragma once
// The game's one message box: a style key that selects its texts (see AlertStyles.h), an
// optional message, an OK button and, when `CloseClicked` is set, a close button. Its state
// sends the navigation events "alert_" + style (case kept) and a click event per button. The
// state comes from the state registry.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/core/StateProvider.h"
#include "platform/ui/core/Widget.h"

namespace BWK::Hollowmere::UI::Code::Widgets::Alerts {

class AlertWidget final : public hm::ui::StatefulWidget {
public:
    explicit AlertWidget(std::string style) : Style(std::move(style)) {}
    std::unique_ptr<hm::ui::State> CreateState() override { return hm::ui::StateProvider::Create<AlertWidget>(); }

    std::string Style;
    std::optional<std::string> Message{};
    std::function<void()> OkClicked{};     // may be empty: the alert then stays open
    std::function<void()> CloseClicked{};  // empty: no close control
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets::Alerts
