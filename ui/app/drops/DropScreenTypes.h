#pragma once
// The asset types of the reward screens, registered once at start-up before assets load: the
// chest-opened event ("OpenChestEvent", assets/globals/OpenChestEvent.json). The drop definition
// kinds come with the models (meta/rewards/GameDropDefinitions.h), since the rows name them.

namespace BWK::Hollowmere::UI::Code {

void RegisterDropScreenTypes();

}  // namespace BWK::Hollowmere::UI::Code
