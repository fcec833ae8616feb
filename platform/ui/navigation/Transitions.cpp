/*
 * Both widgets keep a shared animation controller and work out their opacity or offset from its
 * current value on every call, storing no result. The builders in Transitions tie a route's own
 * animation to one of these widgets.
 */
#include "platform/ui/navigation/Transitions.h"

#include "platform/ui/core/Element.h"
#include "platform/ui/layout/LayoutPass.h"

namespace hm::ui {

FadeTransition::FadeTransition(std::shared_ptr<AnimationController> opacity, WidgetPtr child, bool inverse)
    : opacity_(std::move(opacity)), inverse_(inverse) {
    if (child) children_.push_back(std::move(child));
}

float FadeTransition::Opacity() const {
    // Without a controller the value counts as 1, the finished position: a normal fade is opaque,
    // an inverse one fully transparent.
    const float value = opacity_ ? opacity_->UntrackedValue() : 1.0f;
    return inverse_ ? 1.0f - value : value;
}

SlideTransition::SlideTransition(std::shared_ptr<AnimationController> position, Vec2 begin, Vec2 end, WidgetPtr child)
    : position_(std::move(position)), begin_(begin), end_(end) {
    if (child) children_.push_back(std::move(child));
}

Vec2 SlideTransition::Offset() const {
    const float t = position_ ? position_->UntrackedValue() : 1.0f;
    // Linear blend: from (1, 0) to (0, 0) at t = 0.25 the offset is (0.75, 0).
    return Vec2{begin_.x + (end_.x - begin_.x) * t, begin_.y + (end_.y - begin_.y) * t};
}

void SlideTransition::Arrange(LayoutPass& pass, const Element& self, Rect rect) const {
    const Vec2 offset = Offset();
    // The offset scales with the size, so 0.75 in a rect 400 wide at x = 10 places the child at x
    // = 310, its size unchanged.
    const Rect moved{rect.x + offset.x * rect.width, rect.y + offset.y * rect.height, rect.width, rect.height};
    for (const auto& child : self.LayoutChildren()) pass.Place(*child, moved);
}

TransitionBuilder Transitions::Fade() {
    return [](BuildContext&, const RouteAnimations& animations, WidgetPtr page) -> WidgetPtr {
        return std::make_shared<FadeTransition>(animations.animation, std::move(page));
    };
}

TransitionBuilder Transitions::Slide(Vec2 from) {
    return [from](BuildContext&, const RouteAnimations& animations, WidgetPtr page) -> WidgetPtr {
        return std::make_shared<SlideTransition>(animations.animation, from, Vec2{0, 0}, std::move(page));
    };
}

}  // namespace hm::ui
