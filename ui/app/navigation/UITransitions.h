#pragma once
// The shared colours and transitions of the game's routes.
//   DefaultBgColor  black at 60 %: the background of most transaction flows
//   SolidBgColor    an opaque dark blue: flows that hide the game completely
//   Fade()          the page's opacity follows the route's animation (in 0 -> 1, out back to 0)
//   SlideRight()    the page comes in from one full width to the right; opacity unchanged
// Route animations run on the UI's clock (unscaled time), so they play while the game's time
// scale is 0.

#include "platform/ui/layout/Geometry.h"
#include "platform/ui/navigation/Transitions.h"

namespace BWK::Hollowmere::UI::Code {

struct UITransitions {
    static constexpr hm::ui::Color DefaultBgColor = hm::ui::Color::Rgba(0, 0, 0, 0.6f);
    static constexpr hm::ui::Color SolidBgColor = hm::ui::Color::Rgba(0.14f, 0.14f, 0.25f, 1);

    static hm::ui::TransitionBuilder Fade();
    static hm::ui::TransitionBuilder SlideRight();
};

}  // namespace BWK::Hollowmere::UI::Code
