#include "platform/engine/desktop/WindowFit.h"

#include <algorithm>
#include <cassert>

namespace hm::engine {

WindowRect FitWindow(const WindowRect& usable, int width, int height, const WindowBorders& borders) {
    assert(width > 0 && height > 0 && "FitWindow needs a window size to fit");
    const int roomW = std::max(1, usable.width - borders.left - borders.right);
    const int roomH = std::max(1, usable.height - borders.top - borders.bottom);
    int w = std::min(width, roomW);
    int h = std::min(height, roomH);
    // Shrink the side that has the room to spare, so the proportions stay; 64-bit products
    // because a display may report anything.
    if (static_cast<long long>(w) * height < static_cast<long long>(h) * width)
        h = static_cast<int>(static_cast<long long>(w) * height / width);
    else
        w = static_cast<int>(static_cast<long long>(h) * width / height);
    w = std::max(1, w);
    h = std::max(1, h);
    return WindowRect{usable.x + borders.left + (roomW - w) / 2, usable.y + borders.top + (roomH - h) / 2, w, h};
}

}  // namespace hm::engine
