#pragma once
// The overlay's view (template "OverlayView"). Nodes: the images "opaqueImage" and
// "transparentImage" (their template colours are the full-opacity looks), the objects "opaqueBg"
// and "transparentBg" (one of them shown), and the host nodes "headerPanel" and "child". Each
// render fades both images with the route's animation, shows the backdrop that fits and puts the
// header and the page in their hosts.

#include <optional>

#include "platform/ui/views/View.h"
#include "ui/app/overlay/IOverlayState.h"

namespace BWK::Hollowmere::UI::Code::Views {

class OverlayView final : public hm::ui::ViewOf<Widgets::IOverlayState> {
public:
    static constexpr const char* kTemplateName = "OverlayView";

    // The image's colour becomes `color` with its alpha multiplied by `alpha`.
    static void SetAlpha(hm::ui::ViewNode& image, hm::ui::Color color, float alpha);

protected:
    void Awake() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void Render(Widgets::IOverlayState& state) override;

private:
    hm::ui::ViewNode* headerPanelView_ = nullptr;
    hm::ui::ViewNode* child_ = nullptr;
    hm::ui::ViewNode* opaqueImage_ = nullptr;
    hm::ui::ViewNode* transparentImage_ = nullptr;
    hm::ui::ViewNode* opaqueBg_ = nullptr;
    hm::ui::ViewNode* transparentBg_ = nullptr;
    hm::ui::Color initialOpaqueColor_;
    hm::ui::Color initialTransparentColor_;
};

}  // namespace BWK::Hollowmere::UI::Code::Views
