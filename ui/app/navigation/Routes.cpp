/*
 * Builds the game's route kinds by handing the toolkit's route base one filled setup: settings,
 * page builder, transition and the two durations. The constructors hold no behaviour of their own
 * and differ only in the transition they choose and in who sets the timing. The fade and
 * right-slide routes take shared transitions, while the overlay route composes its own, wrapping
 * the page in layers that all follow the route's one animation.
 */
#include "ui/app/navigation/Routes.h"

#include <memory>
#include <utility>

#include "ui/app/navigation/UITransitions.h"
#include "ui/app/overlay/OverlayWidget.h"

namespace BWK::Hollowmere::UI::Code {
namespace {

// Layers from the inside out are slide, fade, overlay. Only the page is inside the first two, so
// the backdrop and header stay in place while the page rises.
hm::ui::TransitionBuilder OverlaySlide(bool transparent) {
    return [transparent](hm::ui::BuildContext&, const hm::ui::RouteAnimations& animations, hm::ui::WidgetPtr page) {
        const auto& animation = animations.animation;
        auto moved = std::make_shared<hm::ui::SlideTransition>(animation, SlideOverlayRoute::kSlideFrom, hm::ui::Vec2{0, 0},
                                                               std::move(page));
        // The overlay reads the same animation as the page, so backdrop and page fade in step; its
        // constructor throws if the animation is null.
        auto overlay = std::make_shared<Widgets::OverlayWidget>(animation);
        overlay->Child = std::make_shared<hm::ui::FadeTransition>(animation, std::move(moved));
        overlay->Transparent = transparent;
        return hm::ui::WidgetPtr(std::move(overlay));
    };
}

hm::ui::Route::Setup Timed(hm::ui::RouteSettings settings, hm::ui::WidgetBuilder page, hm::ui::TransitionBuilder transition,
                          float transitionDuration, float reverseTransitionDuration) {
    return hm::ui::Route::Setup{.settings = std::move(settings),
                                .page = std::move(page),
                                .transition = std::move(transition),
                                .transitionDuration = transitionDuration,
                                .reverseTransitionDuration = reverseTransitionDuration};
}

}  // namespace

FadeRoute::FadeRoute(hm::ui::RouteSettings settings, hm::ui::WidgetBuilder page, float transitionDuration,
                     float reverseTransitionDuration)
    : Route(Timed(std::move(settings), std::move(page), UITransitions::Fade(), transitionDuration, reverseTransitionDuration)) {}

SlideRightRoute::SlideRightRoute(hm::ui::RouteSettings settings, hm::ui::WidgetBuilder page, float transitionDuration,
                                 float reverseTransitionDuration)
    : Route(Timed(std::move(settings), std::move(page), UITransitions::SlideRight(), transitionDuration,
                  reverseTransitionDuration)) {}

// Callers choose no durations here: both directions take `kDuration`, 0.15 s.
SlideOverlayRoute::SlideOverlayRoute(hm::ui::RouteSettings settings, hm::ui::WidgetBuilder page, bool transparent)
    : Route(Timed(std::move(settings), std::move(page), OverlaySlide(transparent), kDuration, kDuration)) {}

}  // namespace BWK::Hollowmere::UI::Code
