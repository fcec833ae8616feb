/*
 * Composes the warning from the state's two strings and logs it in InitState, so rebuilds, which
 * return an empty widget, do not log it again.
 */
#include "ui/app/modules/PendingScreens.h"

#include "platform/core/Log.h"
#include "platform/ui/layout/Layouts.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

std::string PendingScreenState::Message() const {
    std::string message = "Screen '" + screen_ + "' is not built yet";
    if (!missing_.empty()) message += " (it needs " + missing_ + ")";
    return message;
}

void PendingScreenState::InitState() { hm::core::Log::Warning("UI", Message()); }

hm::ui::WidgetPtr PendingScreenState::Build(hm::ui::BuildContext&) { return std::make_shared<hm::ui::Empty>(); }

}  // namespace BWK::Hollowmere::UI::Code::Widgets
