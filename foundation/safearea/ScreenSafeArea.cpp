/*
 * Answers where the screen is usable and remembers the one piece of state here, the banner
 * placement. The rectangles are read from the running engine on each call, so a rotation or resize
 * needs no refresh here.
 */
#include "foundation/safearea/ScreenSafeArea.h"

#include "platform/engine/Engine.h"

namespace Velloran::SafeArea {
namespace {

BannerPlacementType& Placement() {
    // Built on first use, so it is ready however early another static asks for it.
    static BannerPlacementType placement = BannerPlacementType::None;
    return placement;
}

}  // namespace

BannerPlacementType ScreenSafeArea::BannerPlacement() { return Placement(); }
void ScreenSafeArea::SetBannerPlacement(BannerPlacementType placement) { Placement() = placement; }

hm::engine::Rect ScreenSafeArea::FullArea() { return hm::engine::Engine::Instance().GetScreen().FullArea(); }

hm::engine::Rect ScreenSafeArea::SafeArea() { return GetSafeArea(); }

hm::engine::Rect ScreenSafeArea::GetSafeArea() {
    hm::engine::Engine& engine = hm::engine::Engine::Instance();
    if (engine.GetApplication().IsPlaying()) return engine.GetScreen().SafeArea();
    return engine.GetScreen().FullArea();
}

void ScreenSafeArea::ResetForTests() { Placement() = BannerPlacementType::None; }

}  // namespace Velloran::SafeArea
