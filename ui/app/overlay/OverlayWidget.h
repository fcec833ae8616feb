#pragma once
// The frame of every slide-over route and of overlay alerts: a full-screen backdrop (opaque or
// transparent) that fades with the route's animation, the main menu's header above the page, and
// the page itself (`Child`, may be null). While an opaque overlay is fully faded in it switches
// the world camera off (see OverlayState.h). The state comes from the state registry.

#include <memory>

#include "platform/core/Exceptions.h"
#include "platform/ui/core/StateProvider.h"
#include "platform/ui/core/Widget.h"
#include "platform/ui/navigation/AnimationController.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

class OverlayWidget final : public hm::ui::StatefulWidget {
public:
    // `opacityController`: the animation of the route that shows the overlay; must not be null.
    explicit OverlayWidget(std::shared_ptr<hm::ui::AnimationController> opacityController)
        : OpacityController(std::move(opacityController)) {
        if (!OpacityController) throw hm::core::ArgumentNullException("opacityController");
    }
    std::unique_ptr<hm::ui::State> CreateState() override { return hm::ui::StateProvider::Create<OverlayWidget>(); }

    std::shared_ptr<hm::ui::AnimationController> OpacityController;
    hm::ui::WidgetPtr Child{};
    bool Transparent = false;
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
