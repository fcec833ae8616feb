#pragma once
// Where the screen is usable: the full screen, the platform's safe area (clear of notches and
// rounded corners) and where the advert banner sits. Screen rectangles are pixels of the running
// engine's screen; `BannerPlacement` is set by the game's banner system (`Bottom` while the
// banner shows). The safe-area filters follow changes at their next per-frame step.

#include <cstdint>

#include "platform/engine/Rect.h"

namespace Velloran::SafeArea {

enum class BannerPlacementType : int32_t { None = 0, Top = 1, Bottom = 2 };

class ScreenSafeArea {
public:
    static BannerPlacementType BannerPlacement();
    static void SetBannerPlacement(BannerPlacementType placement);

    // (0, 0, screen width, screen height). Throws when no engine runs.
    static hm::engine::Rect FullArea();
    // `GetSafeArea()`.
    static hm::engine::Rect SafeArea();
    // The platform's safe area while the game is playing, else the full area.
    static hm::engine::Rect GetSafeArea();

    // Banner placement back to `None` (tests).
    static void ResetForTests();
};

}  // namespace Velloran::SafeArea
