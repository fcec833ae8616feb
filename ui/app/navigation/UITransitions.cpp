/*
 * Wraps the toolkit's transitions; the slide's offset of 1 is one full width, without vertical
 * movement.
 */
#include "ui/app/navigation/UITransitions.h"

namespace BWK::Hollowmere::UI::Code {

hm::ui::TransitionBuilder UITransitions::Fade() { return hm::ui::Transitions::Fade(); }

hm::ui::TransitionBuilder UITransitions::SlideRight() { return hm::ui::Transitions::Slide(hm::ui::Vec2{1, 0}); }

}  // namespace BWK::Hollowmere::UI::Code
