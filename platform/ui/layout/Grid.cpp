/*
 * Wraps children into rows and, for the scrolling variant, shifts them by an offset held in the
 * state. Grid plans all rectangles relative to the content's top left, reports them to
 * ScrollGridState through Laid, then reads the offset back and places the children. The state uses
 * those rectangles to find a child by key, so a scroll requested before layout waits in pending_
 * until Laid runs. Timed scrolls advance in Tick, while the state is registered as a ticker with
 * the runtime.
 */
#include "platform/ui/layout/Grid.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/core/Element.h"
#include "platform/ui/layout/LayoutPass.h"

namespace hm::ui {
namespace {

constexpr float kUnbounded = 1e9f;  // layout units: "as tall as it likes"

// Start and Stretch both give 0, so Stretch does not widen children here.
float AlignOffset(Align align, float free) {
    if (align == Align::Center) return free * 0.5f;
    if (align == Align::End) return free;
    return 0;
}

}  // namespace

Grid::Grid(Setup setup, ScrollGridState* scroller) : setup_(std::move(setup)), scroller_(scroller) {}

Grid::Placement Grid::Plan(LayoutPass& pass, const Element& self, float width) const {
    Placement plan;
    const float extent = setup_.maxCrossAxisExtent > 0 ? std::min(width, setup_.maxCrossAxisExtent) : width;
    const float left = AlignOffset(setup_.crossAlign, width - extent);
    const auto& children = self.LayoutChildren();
    plan.rects.resize(children.size());
    size_t rowStart = 0;
    float rowWidth = 0;
    float rowHeight = 0;
    float y = 0;
    // A row can be aligned only once its full width is known, so x is shifted and y filled in when
    // the row ends. With extent 300, spacing 10 and widths 140, 140 and 100, the third child would
    // need 400, so the first row closes at 290 and Center shifts it by 5.
    auto closeRow = [&](size_t end) {
        const float shift = left + AlignOffset(setup_.crossAlign, std::max(0.0f, extent - rowWidth));
        for (size_t i = rowStart; i < end; ++i) {
            plan.rects[i].x += shift;
            plan.rects[i].y = y;
        }
        y += rowHeight;
    };
    for (size_t i = 0; i < children.size(); ++i) {
        Size s = pass.Measure(*children[i], Size{extent, kUnbounded});
        s.width = std::min(s.width, extent);
        s.height = std::min(s.height, kUnbounded);
        // The first child of a row is accepted whatever its width, so no empty row is made.
        const bool fits = i == rowStart || rowWidth + setup_.spacing + s.width <= extent;
        if (!fits) {
            closeRow(i);
            y += setup_.runSpacing;
            rowStart = i;
            rowWidth = 0;
            rowHeight = 0;
        }
        const float x = i == rowStart ? 0 : rowWidth + setup_.spacing;
        plan.rects[i] = Rect{x, 0, s.width, s.height};
        rowWidth = x + s.width;
        rowHeight = std::max(rowHeight, s.height);
    }
    if (!children.empty()) closeRow(children.size());
    plan.height = y;
    return plan;
}

Size Grid::Measure(LayoutPass& pass, const Element& self, Size available) const {
    // A scrolling grid takes the room offered; its content height matters only to the scroll
    // range.
    if (scroller_) return available;
    return Size{available.width, Plan(pass, self, available.width).height};
}

void Grid::Arrange(LayoutPass& pass, const Element& self, Rect rect) const {
    const Placement plan = Plan(pass, self, rect.width);
    // Must come before the offset is read, because Laid may clamp it or carry out a waiting
    // scroll.
    if (scroller_) scroller_->Laid(plan.rects, plan.height, rect.height);
    const float offset = scroller_ ? scroller_->ScrollOffset() : 0.0f;
    const auto& children = self.LayoutChildren();
    for (size_t i = 0; i < children.size(); ++i) {
        const Rect& r = plan.rects[i];
        pass.Place(*children[i], Rect{rect.x + r.x, rect.y + r.y - offset, r.width, r.height});
    }
}

std::unique_ptr<State> ScrollGrid::CreateState() { return std::make_unique<ScrollGridState>(); }

ScrollGridState::~ScrollGridState() {
    // Dispose clears ticking_, so this acts only if the state is destroyed while still registered.
    if (ticking_ && IsMounted()) Runtime().RemoveTicker(this);
}

WidgetPtr ScrollGridState::Build(BuildContext&) { return std::make_shared<Grid>(Widget().Settings(), this); }

void ScrollGridState::Dispose() {
    if (ticking_) Runtime().RemoveTicker(this);
    ticking_ = false;
}

void ScrollGridState::SetScrollOffset(float offset) {
    // std::clamp would let NaN through and spoil every later position.
    if (std::isnan(offset)) return;
    offset_ = std::clamp(offset, 0.0f, MaxScrollOffset());
}

std::optional<float> ScrollGridState::PositionOf(const Key& key) const {
    // The grid element is this state's built child; asking the tree keeps no pointer that could dangle.
    const auto* self = IsMounted() ? dynamic_cast<const Element*>(&Context()) : nullptr;
    const Element* grid = self ? self->DisplayChild() : nullptr;
    // Before the first layout there are no rectangles, and ScrollTo then keeps its request for
    // later.
    if (!grid || childRects_.empty()) return std::nullopt;
    const auto& children = grid->LayoutChildren();
    // Rectangles are matched to children by index. Both sizes are checked because the child list
    // may have changed since the last layout.
    for (size_t i = 0; i < children.size() && i < childRects_.size(); ++i)
        if (children[i]->GetWidget().GetKey() == key) return childRects_[i].y;
    return std::nullopt;
}

bool ScrollGridState::ScrollTo(const Key& key, float duration) {
    bool known = false;
    // Looks in the widget's own list, so a child that has not been laid out yet still counts as
    // known.
    for (const WidgetPtr& child : Widget().Settings().children)
        if (child && child->GetKey() == key) known = true;
    if (!known) return false;
    if (const auto position = PositionOf(key)) {
        StartScroll(*position, duration);
    } else {
        // A later request replaces the one waiting.
        pending_ = std::make_pair(key, duration);
    }
    return true;
}

void ScrollGridState::StartScroll(float target, float duration) {
    target = std::clamp(target, 0.0f, MaxScrollOffset());
    // Also catches negative and NaN durations, so Tick never divides by zero. A running scroll is
    // ended here.
    if (!(duration > 0)) {
        offset_ = target;
        if (ticking_) Runtime().RemoveTicker(this);
        ticking_ = false;
        return;
    }
    // Starts from the current offset, so a new target during a scroll continues without a jump.
    from_ = offset_;
    to_ = target;
    elapsed_ = 0;
    duration_ = duration;
    if (!ticking_) Runtime().AddTicker(this);
    ticking_ = true;
}

void ScrollGridState::Tick(float unscaledDeltaTime) {
    elapsed_ += unscaledDeltaTime;
    const float t = std::min(1.0f, elapsed_ / duration_);
    // Halfway through the time, 1 - 0.125 = 0.875 of the distance is done: a scroll from 0 to 400
    // is at 350.
    const float eased = 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);  // ease out: fast start, gentle stop
    offset_ = from_ + (to_ - from_) * eased;
    if (t >= 1.0f) {
        Runtime().RemoveTicker(this);
        ticking_ = false;
    }
}

void ScrollGridState::Laid(const std::vector<Rect>& childRects, float contentHeight, float viewportHeight) {
    childRects_ = childRects;
    contentHeight_ = contentHeight;
    viewportHeight_ = viewportHeight;
    // Content may have shrunk: offset 500 with content 1200 and viewport 900 becomes 300. A
    // running scroll is not clamped here.
    if (!ticking_) offset_ = std::clamp(offset_, 0.0f, MaxScrollOffset());
    if (pending_) {
        // Copied out before the reset destroys them. A key that is no longer found drops the
        // request.
        const auto [key, duration] = *pending_;
        pending_.reset();
        if (const auto position = PositionOf(key)) StartScroll(*position, duration);
    }
}

}  // namespace hm::ui
