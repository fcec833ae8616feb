/*
 * Sizes and places boxes, insets and linear runs of children for the layout pass. Measure reports
 * a wanted size and Arrange hands each child its rect, with Padding and Flex going back through
 * the pass for their children. The widgets keep only their settings, so Flex measures its children
 * again in Arrange, against the rect it was really given.
 */
#include "platform/ui/layout/Layouts.h"

#include <algorithm>

#include "platform/ui/core/Element.h"
#include "platform/ui/layout/LayoutPass.h"

namespace hm::ui {
namespace {

// Start and Stretch both fall through to 0. With 180 units free, Center gives 90 and End 180.
float Offset(Align align, float free) {
    if (align == Align::Center) return free * 0.5f;
    if (align == Align::End) return free;
    return 0;
}

}  // namespace

Container::Container() : Container(Setup{}) {}

Container::Container(Setup setup) : setup_(std::move(setup)) {
    if (setup_.child) children_.push_back(setup_.child);
}

Size Container::Measure(LayoutPass&, const Element&, Size available) const {
    return Size{setup_.width.value_or(available.width), setup_.height.value_or(available.height)};
}

Padding::Padding(Insets insets, WidgetPtr child) : insets_(insets) {
    if (child) children_.push_back(std::move(child));
}

// With insets of 10 on each side and only 15 of width, the child is offered 0 rather than -5, and
// the result is its width plus 20. Without a child the insets alone are the size.
Size Padding::Measure(LayoutPass& pass, const Element& self, Size available) const {
    const float h = insets_.left + insets_.right;
    const float v = insets_.top + insets_.bottom;
    Size inner;
    if (!self.LayoutChildren().empty())
        inner = pass.Measure(*self.LayoutChildren().front(),
                             Size{std::max(0.0f, available.width - h), std::max(0.0f, available.height - v)});
    return Size{inner.width + h, inner.height + v};
}

void Padding::Arrange(LayoutPass& pass, const Element& self, Rect rect) const {
    for (const auto& child : self.LayoutChildren()) pass.Place(*child, insets_.Deflate(rect));
}

Flex::Flex(Axis axis, Setup setup) : axis_(axis), setup_(std::move(setup)) {}

Size Flex::Measure(LayoutPass& pass, const Element& self, Size available) const {
    const bool horizontal = axis_ == Axis::Horizontal;
    float main = 0;
    float cross = 0;
    const auto& children = self.LayoutChildren();
    for (size_t i = 0; i < children.size(); ++i) {
        // Each child is offered the full room, not what its siblings leave, so the sum can exceed
        // `available`.
        const Size s = pass.Measure(*children[i], available);
        main += (horizontal ? s.width : s.height) + (i > 0 ? setup_.spacing : 0);
        cross = std::max(cross, horizontal ? s.height : s.width);
    }
    const float mainRoom = horizontal ? available.width : available.height;
    const float crossRoom = horizontal ? available.height : available.width;
    if (setup_.mainSize == AxisSize::Max) main = mainRoom;
    if (setup_.crossSize == AxisSize::Max) cross = crossRoom;
    return horizontal ? Size{main, cross} : Size{cross, main};
}

void Flex::Arrange(LayoutPass& pass, const Element& self, Rect rect) const {
    const bool horizontal = axis_ == Axis::Horizontal;
    const float mainRoom = horizontal ? rect.width : rect.height;
    const float crossRoom = horizontal ? rect.height : rect.width;
    const auto& children = self.LayoutChildren();
    std::vector<Size> sizes;
    float total = 0;
    for (size_t i = 0; i < children.size(); ++i) {
        sizes.push_back(pass.Measure(*children[i], Size{rect.width, rect.height}));
        total += (horizontal ? sizes.back().width : sizes.back().height) + (i > 0 ? setup_.spacing : 0);
    }
    // Three children of 100 with spacing 10 total 320, so in 500 units Center starts at 90. When
    // they do not fit, the start stays at 0 and the last ones run past the end.
    float cursor = Offset(setup_.mainAlign, std::max(0.0f, mainRoom - total));
    for (size_t i = 0; i < children.size(); ++i) {
        const float main = horizontal ? sizes[i].width : sizes[i].height;
        // Capping at the room keeps the free space below from going negative, so a centred child
        // does not start before the rect.
        float cross = std::min(horizontal ? sizes[i].height : sizes[i].width, crossRoom);
        float crossAt = Offset(setup_.crossAlign, crossRoom - cross);
        if (setup_.crossAlign == Align::Stretch) {
            cross = crossRoom;
            crossAt = 0;
        }
        const Rect place = horizontal ? Rect{rect.x + cursor, rect.y + crossAt, main, cross}
                                      : Rect{rect.x + crossAt, rect.y + cursor, cross, main};
        pass.Place(*children[i], place);
        cursor += main + setup_.spacing;
    }
}

}  // namespace hm::ui
