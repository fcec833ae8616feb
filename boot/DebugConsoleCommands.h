#pragma once
// The game's debug console commands: the start-up step that runs, once, before the first scene,
// the `Setup` of every command container (QuillonAnr, QuillonCurrency, QuillonDeleteSavedData,
// QuillonPelliver, QuillonNotifications, QuillonPurchases, QuillonZombieCards) and of the two
// console variables (QuillonTimeScale, QuillonSkerrowDebugger). A build without a debug console
// (release) registers nothing. "Toggle Fennick FPS" comes with the performance overlay's object
// of the boot scene, and the exposed global variables with QuillonConsoleModule.
//
//   RegisterDebugConsoleCommands(engine.StartUpHooks());

#include "platform/engine/app/LoadHooks.h"

namespace BWK::Hollowmere::Scripts::Console {

inline constexpr const char* kDebugConsoleHookName = "Quillon.Setup";

void RegisterDebugConsoleCommands(hm::engine::LoadHooks& hooks);
// The hook's work; does nothing without a debug console.
void SetUpDebugConsoleCommands();

}  // namespace BWK::Hollowmere::Scripts::Console
