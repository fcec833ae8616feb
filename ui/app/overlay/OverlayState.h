#pragma once
// The overlay's state: the header panel and the page as child states, and the camera switch.
// While the overlay is opaque and its route's animation has completed (fully in), it owns one
// entity of the default world carrying `CameraDisableMarker`; the entity goes as soon as the
// route starts to go out, the overlay turns transparent or the state is disposed. Two overlays
// hold two entities, so the camera comes back only when both have let theirs go.

#include "battle/field/camera/CameraDisableMarker.h"
#include "platform/ecs/Entity.h"
#include "platform/reactive/Computed.h"
#include "platform/ui/views/ViewState.h"
#include "ui/app/overlay/IOverlayState.h"
#include "ui/app/overlay/OverlayWidget.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

class OverlayState final : public hm::ui::ViewState<OverlayWidget>, public IOverlayState {
public:
    explicit OverlayState(hm::ui::ViewReference view);

    const hm::ui::ChildState& Header() const override { return header_; }
    bool Transparent() const override { return transparent_.Value(); }
    float Opacity() const override { return opacity_.Value(); }
    const hm::ui::ChildState& Child() const override { return child_; }

    void InitState() override;
    void Dispose() override;

    // Creates the camera-disabling entity (once) or removes it.
    void DisableCamera(bool disable);
    bool DisablesCamera() const { return disableCameraEntity_.IsAlive(); }

private:
    hm::ui::ChildState& header_;
    hm::ui::ChildState& child_;
    hm::reactive::Computed<bool> transparent_;
    hm::reactive::Computed<float> opacity_;
    hm::ecs::Entity disableCameraEntity_;
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
