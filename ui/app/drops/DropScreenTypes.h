#pragma once
// The asset types of the reward screens, registered once at start-up before assets load: the
// game's drop definition kinds (builders/GameDropDefinitions.h) and the chest-opened event
// ("OpenChestEvent", assets/globals/OpenChestEvent.json).

namespace BWK::Hollowmere::UI::Code {

void RegisterDropScreenTypes();

}  // namespace BWK::Hollowmere::UI::Code
