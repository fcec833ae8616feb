#pragma once
// The state factories of the main menu's widgets, registered by MainMenuModule in its Install
// with what the module read (MainMenuInputs). Throws the state registry's error for a widget
// registered twice and MainMenuInputs' error for a missing input.

#include "ui/menu/main_menu/MainMenuInputs.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

void RegisterMainMenuStates(const MainMenuInputs& inputs);

}  // namespace BWK::Hollowmere::UI::Code::Widgets
