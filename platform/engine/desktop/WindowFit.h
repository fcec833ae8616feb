#pragma once
// Where the desktop window goes: the game's portrait size when the display has room for it, else
// the largest size of the same proportions that does, centred in the display's usable area (the
// part that panels and docks leave free), frame included, so the whole window is on screen.

namespace hm::engine {

struct WindowRect {
    int x = 0, y = 0;           // points, top-left corner of the client area
    int width = 0, height = 0;  // points

    bool operator==(const WindowRect&) const = default;
};

// What the window manager's frame adds around the client area, in points.
struct WindowBorders {
    int top = 0, left = 0, bottom = 0, right = 0;
};

// The client area for a window of `width` x `height` (its largest size, both above 0) inside
// `usable`.
WindowRect FitWindow(const WindowRect& usable, int width, int height, const WindowBorders& borders = {});

}  // namespace hm::engine
