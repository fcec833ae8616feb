/*
 * Keeps the size at 1 x 1 pixel or more and records whether a safe area was given.
 */
#include "platform/engine/input/Screen.h"

#include <algorithm>

namespace hm::engine {

void Screen::SetSize(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
}

void Screen::SetSafeArea(Rect area) {
    safeArea_ = area;
    safeAreaSet_ = true;
}

}  // namespace hm::engine
