/*
 * Adds safe-area and banner insets to the totals a RectFilter collects. Update watches for a
 * change and asks the filter to update; the filter then calls back into ApplyOffset, which takes
 * its scale from that same filter.
 */
#include "foundation/safearea/SafeAreaFilter.h"

#include "foundation/safearea/RectFilter.h"
#include "platform/engine/Engine.h"
#include "platform/engine/scene/ComponentReader.h"

namespace Velloran::SafeArea {

void SafeAreaFilter::Load(hm::engine::ComponentReader& reader) {
    top = reader.Bool("top", top);
    bottom = reader.Bool("bottom", bottom);
    left = reader.Bool("left", left);
    right = reader.Bool("right", right);
    inverse = reader.Bool("inverse", inverse);
}

bool SafeAreaFilter::TryCalcRealBannerSize(float& size) {
    size = 0.0f;
    hm::engine::Engine& engine = hm::engine::Engine::Instance();
    if (engine.GetApplication().IsEditor()) return false;
    const hm::engine::Screen& screen = engine.GetScreen();
    const float dpi = screen.Dpi();
    // Written as a negated range so that a NaN dpi is refused too.
    if (!(dpi >= kMinDpi && dpi <= kMaxDpi)) return false;
    // At 320 dpi the density is 2: a screen 1280 px high is 640 units, which counts as small, so
    // the banner is 110 px.
    const float density = dpi / kBaseDpi;
    const float heightUnits = static_cast<float>(screen.Height()) / density;
    const bool small =
        heightUnits < kSmallScreenHeight || engine.GetApplication().DeviceModel().find("iPhone") != std::string::npos;
    size = density * (small ? kSmallBannerHeight : kLargeBannerHeight);
    return true;
}

void SafeAreaFilter::ApplyOffset(SafeAreaOffset& insets) {
    if (!IsActiveAndEnabled()) return;
    RectFilter* filter = Filter();
    if (filter == nullptr) return;
    const float scale = filter->Scale();
    // Dividing by the scale turns pixels into canvas units: at scale 2 an 80 px gap adds 40, or
    // -40 when inverse.
    const float k = (inverse ? -1.0f : 1.0f) / scale;
    const hm::engine::Rect full = ScreenSafeArea::FullArea();
    const hm::engine::Rect safe = ScreenSafeArea::SafeArea();
    if (left) insets.left += k * (safe.XMin() - full.XMin());
    if (right) insets.right += k * (full.XMax() - safe.XMax());
    if (bottom) insets.bottom += k * (safe.YMin() - full.YMin());
    if (top) insets.top += k * (full.YMax() - safe.YMax());

    const BannerPlacementType placement = ScreenSafeArea::BannerPlacement();
    if (placement == BannerPlacementType::None) return;
    float measured = 0.0f;
    // Both branches give pixels, so the division by scale below fits either.
    const float pixels = TryCalcRealBannerSize(measured) ? measured : filter->ScaleByHeight() * kFallbackBannerHeight;
    const float banner = (inverse ? -pixels : pixels) / scale;
    // The banner comes on top of the safe-area inset of its side, and is left out when that side
    // is switched off.
    if (placement == BannerPlacementType::Top && top) insets.top += banner;
    if (placement == BannerPlacementType::Bottom && bottom) insets.bottom += banner;
}

void SafeAreaFilter::Update() {
    const hm::engine::Rect area = ScreenSafeArea::SafeArea();
    const BannerPlacementType placement = ScreenSafeArea::BannerPlacement();
    // The stored placement starts empty, and an empty optional equals no placement, so the first
    // frame always goes on to update.
    if (area == lastSafeArea && lastBannerPlacement == placement) return;
    lastSafeArea = area;
    lastBannerPlacement = placement;
    if (RectFilter* filter = Filter()) filter->UpdateRect();
}

}  // namespace Velloran::SafeArea
