#pragma once
// Pixels per layout unit for a display: the design canvas (`kReferenceWidth` x `kReferenceHeight`)
// fitted inside it, so a tall display spans the canvas's width and a wide one its height. The
// canvas then grows along the other axis (a wide window gets a wider canvas, not a larger UI).
// Everything that turns layout units into screen pixels uses this one rule.

#include <algorithm>

#include "platform/ui/layout/Geometry.h"

namespace hm::ui {

// Zero for a display without area.
inline float CanvasScale(float widthPixels, float heightPixels) {
    if (!(widthPixels > 0) || !(heightPixels > 0)) return 0.0f;
    return std::min(widthPixels / kReferenceWidth, heightPixels / kReferenceHeight);
}

}  // namespace hm::ui
