#pragma once
// The safe-area extender: on the sides it is told to (`left`, `right`, `top`, `bottom`, all on
// by default) it adds the distance between the full screen and the safe area, and on the
// banner's side the banner's height, in canvas units (pixels / `Scale`). `inverse` turns every
// inset into its negative, so the panel grows outward instead.
//
// Banner height: measured by `TryCalcRealBannerSize` (density = dpi / 160; 55 density units on
// screens under 720 units high or on an iPhone, else 95; at 480 dpi that is 165 px on a 1920 px
// screen and 285 px on 2400), or, when the dpi is not believable (below 20 or above 1000),
// `ScaleByHeight` x 120.
//
// Each frame it compares the safe area and the banner placement with what it last saw and, when
// either changed (always on its first frame), updates its filter.

#include <optional>

#include "foundation/safearea/RectFilterExtender.h"
#include "foundation/safearea/ScreenSafeArea.h"
#include "platform/engine/Rect.h"

namespace Velloran::SafeArea {

class SafeAreaFilter : public RectFilterExtender {
public:
    static constexpr float kBaseDpi = 160.0f;
    static constexpr float kMinDpi = 20.0f;
    static constexpr float kMaxDpi = 1000.0f;
    static constexpr float kSmallScreenHeight = 720.0f;     // density units
    static constexpr float kSmallBannerHeight = 55.0f;      // density units
    static constexpr float kLargeBannerHeight = 95.0f;      // density units
    static constexpr float kFallbackBannerHeight = 120.0f;  // reference pixels, times ScaleByHeight

    bool top = true;
    bool bottom = true;
    bool left = true;
    bool right = true;
    bool inverse = false;

    void ApplyOffset(SafeAreaOffset& insets) override;
    bool LockX() const override { return left || right; }
    bool LockY() const override { return top || bottom; }

    // The banner's height in pixels; false when it cannot be measured (size 0 in the editor).
    static bool TryCalcRealBannerSize(float& size);

    void Load(hm::engine::ComponentReader& reader) override;

protected:
    void Update() override;

private:
    hm::engine::Rect lastSafeArea{};
    std::optional<BannerPlacementType> lastBannerPlacement{};
};

}  // namespace Velloran::SafeArea
