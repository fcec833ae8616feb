#pragma once
// Transition widgets driven by an animation, read when the frame is laid out and shown (so an
// animating route never rebuilds), and the transition builders routes use:
//   FadeTransition   the child's opacity is the animation's value (or 1 minus it)
//   SlideTransition  the child is moved by begin..end (in units of its own size) as the value runs 0..1
// `Transitions::Fade()` and `Transitions::Slide(from)` make route transition builders; a route
// without a builder shows its page as it is.

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/layout/LayoutWidget.h"
#include "platform/ui/navigation/AnimationController.h"

namespace hm::ui {

class FadeTransition final : public LayoutWidget {
public:
    // `inverse`: the opacity is 1 minus the value (to fade a page out as a secondary animation runs).
    FadeTransition(std::shared_ptr<AnimationController> opacity, WidgetPtr child, bool inverse = false);
    const std::vector<WidgetPtr>& Children() const override { return children_; }
    float Opacity() const override;

private:
    std::shared_ptr<AnimationController> opacity_;
    bool inverse_;
    std::vector<WidgetPtr> children_;
};

class SlideTransition final : public LayoutWidget {
public:
    SlideTransition(std::shared_ptr<AnimationController> position, Vec2 begin, Vec2 end, WidgetPtr child);
    const std::vector<WidgetPtr>& Children() const override { return children_; }
    void Arrange(LayoutPass& pass, const Element& self, Rect rect) const override;
    // The offset now, in units of the child's size.
    Vec2 Offset() const;

private:
    std::shared_ptr<AnimationController> position_;
    Vec2 begin_;
    Vec2 end_;
    std::vector<WidgetPtr> children_;
};

// The animations of a route: its own (0 to 1 as it comes in) and the secondary one, which runs
// forward while a route is pushed above it and back when that route goes.
struct RouteAnimations {
    std::shared_ptr<AnimationController> animation;
    std::shared_ptr<AnimationController> secondaryAnimation;
};

using TransitionBuilder = std::function<WidgetPtr(BuildContext& context, const RouteAnimations& animations, WidgetPtr page)>;

struct Transitions {
    static TransitionBuilder Fade();
    // Slides in from `from` (in page units: (1, 0) is one width to the right) to its place.
    static TransitionBuilder Slide(Vec2 from);
};

}  // namespace hm::ui
