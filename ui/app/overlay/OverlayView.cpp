/*
 * Draws the overlay by scaling the alpha of two backdrop images and filling two host nodes. Nodes
 * are looked up once on waking, the template colours are captured at each activation, and every
 * render starts from those captured colours. Deactivation puts them back, which keeps the next
 * capture correct.
 */
#include "ui/app/overlay/OverlayView.h"

namespace BWK::Hollowmere::UI::Code::Views {
namespace {

using hm::ui::NodeKind;

// An image the template leaves uncoloured shows white.
hm::ui::Color ColorOf(const hm::ui::ViewNode& image) { return image.GetColor().value_or(hm::ui::Color{}); }

}  // namespace

void OverlayView::SetAlpha(hm::ui::ViewNode& image, hm::ui::Color color, float alpha) {
    // The template's own alpha is the ceiling: 0.6 at half opacity gives 0.3, and at full opacity
    // 0.6 again.
    image.SetColor(color.WithAlpha(color.a * alpha));
}

void OverlayView::Awake() {
    headerPanelView_ = &Node("headerPanel", NodeKind::Host);
    child_ = &Node("child", NodeKind::Host);
    opaqueImage_ = &Node("opaqueImage", NodeKind::Image);
    transparentImage_ = &Node("transparentImage", NodeKind::Image);
    opaqueBg_ = &Node("opaqueBg");
    transparentBg_ = &Node("transparentBg");
}

void OverlayView::OnActivate() {
    initialOpaqueColor_ = ColorOf(*opaqueImage_);
    initialTransparentColor_ = ColorOf(*transparentImage_);
}

void OverlayView::OnDeactivate() {
    // Without this, an overlay that had faded out would leave alpha 0 on its images, and the next
    // activation would capture that as the full look.
    opaqueImage_->SetColor(initialOpaqueColor_);
    transparentImage_->SetColor(initialTransparentColor_);
}

void OverlayView::Render(Widgets::IOverlayState& state) {
    const float opacity = state.Opacity();
    // Scaling the captured colour, not the current one, keeps repeated renders from multiplying
    // the alpha down further.
    SetAlpha(*opaqueImage_, initialOpaqueColor_, opacity);
    SetAlpha(*transparentImage_, initialTransparentColor_, opacity);
    const bool transparent = state.Transparent();
    opaqueBg_->SetActive(!transparent);
    transparentBg_->SetActive(transparent);
    Show(*headerPanelView_, state.Header());
    Show(*child_, state.Child());
}

}  // namespace BWK::Hollowmere::UI::Code::Views
