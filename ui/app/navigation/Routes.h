#pragma once
// The three route kinds of the game's screens; each is a toolkit page route with fixed
// transitions (see UITransitions.h), pushed as a `hm::ui::RoutePtr`:
//
//   navigator.Push(std::make_shared<FadeRoute>(RouteSettings{"stats", ModalType::Popup}, page, 0.1f, 0.1f));
//
//   FadeRoute          fades the page in and out over the given durations (seconds)
//   SlideRightRoute    slides the page in from the right
//   SlideOverlayRoute  0.15 s in and out: the page sits in an `OverlayWidget` (the full-screen
//                      backdrop with the menu header, opaque or transparent) driven by the route's
//                      animation, and inside it fades in while rising from a fifth of its height
//                      below its place.

#include "platform/ui/navigation/Route.h"

namespace BWK::Hollowmere::UI::Code {

class FadeRoute final : public hm::ui::Route {
public:
    FadeRoute(hm::ui::RouteSettings settings, hm::ui::WidgetBuilder page, float transitionDuration,
              float reverseTransitionDuration);
};

class SlideRightRoute final : public hm::ui::Route {
public:
    SlideRightRoute(hm::ui::RouteSettings settings, hm::ui::WidgetBuilder page, float transitionDuration,
                    float reverseTransitionDuration);
};

class SlideOverlayRoute final : public hm::ui::Route {
public:
    static constexpr float kDuration = 0.15f;  // seconds, in and out
    // Where the page starts, in units of its size: a fifth of its height below its place.
    static constexpr hm::ui::Vec2 kSlideFrom{0, 0.2f};

    SlideOverlayRoute(hm::ui::RouteSettings settings, hm::ui::WidgetBuilder page, bool transparent);
};

}  // namespace BWK::Hollowmere::UI::Code
