#pragma once
// The desktop drawing of the debug console (platform/core/DebugConsole.h) and of the live
// development overlays (platform/engine/debug/DebugOverlays.h), as Dear ImGui windows above the
// game's UI. The desktop backend calls `DrawDebugWindows` in the Render phase at
// `kDebugWindowsOrder` and `HandleDebugConsoleKey` for each key press.
//
// - The back-quote key (`, below Escape) opens and closes the console, in a build that has it.
// - The console lists its actions as buttons, in the order they were registered, and its
//   variables as fields: a check box (bool), a text field (string; Enter sets it), number fields
//   (float, int). A clicked action runs once the window is drawn; one that throws is logged.
// - Each live performance overlay is a small frames-per-second box at the top right; each live
//   entity-component-system debugger a window listing the worlds, their entity counts and their
//   systems by group.
// - A pointer over the console or the debugger window is theirs: the drawing tells
//   DebugConsole::SetPointerOverWindow, and the game's UI and world leave that pointer alone.

#include <SDL.h>

namespace hm::engine {

inline constexpr int kDebugWindowsOrder = 1000;  // Render phase, above the game's UI
inline constexpr SDL_Scancode kDebugConsoleKey = SDL_SCANCODE_GRAVE;

// True when the key opened or closed the console.
bool HandleDebugConsoleKey(const SDL_KeyboardEvent& key);
// Inside an ImGui frame.
void DrawDebugWindows();

}  // namespace hm::engine
