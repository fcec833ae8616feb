#pragma once
// Grids that wrap their children into rows, and the scrolling one.
//   Grid        children left to right, wrapped at `maxCrossAxisExtent` (0: the whole width);
//               each row aligned by `crossAlign`; as tall as its rows.
//   ScrollGrid  the same inside a vertically scrolling, clipped viewport that takes all the room
//               it gets. Its state scrolls by offset or to the child with a key, at once or over a
//               duration of unscaled time; the grid is found through its key:
//                 GlobalKey<ScrollGridState> gridKey;  ...  gridKey.CurrentState()->ScrollTo(headerKey, 0.3f);
// Sizes are layout units.

#include <optional>
#include <vector>

#include "platform/ui/core/State.h"
#include "platform/ui/core/UiRuntime.h"
#include "platform/ui/layout/LayoutWidget.h"

namespace hm::ui {

class ScrollGridState;

class Grid final : public LayoutWidget {
public:
    struct Setup {
        std::vector<WidgetPtr> children{};
        float maxCrossAxisExtent = 0;   // layout units; 0 = no limit
        Align crossAlign = Align::Center;
        float spacing = 0;              // between children of a row
        float runSpacing = 0;           // between rows
    };
    explicit Grid(Setup setup, ScrollGridState* scroller = nullptr);

    const Setup& Settings() const { return setup_; }
    // The scroll state when this grid is the content of a `ScrollGrid`.
    ScrollGridState* Scroller() const { return scroller_; }
    const std::vector<WidgetPtr>& Children() const override { return setup_.children; }
    Size Measure(LayoutPass& pass, const Element& self, Size available) const override;
    void Arrange(LayoutPass& pass, const Element& self, Rect rect) const override;
    bool Clips() const override { return scroller_ != nullptr; }

private:
    struct Placement {
        std::vector<Rect> rects;  // per child, relative to the content's top left
        float height = 0;
    };
    Placement Plan(LayoutPass& pass, const Element& self, float width) const;

    Setup setup_;
    ScrollGridState* scroller_;
};

class ScrollGrid final : public StatefulWidget {
public:
    explicit ScrollGrid(Grid::Setup setup) : setup_(std::move(setup)) {}
    const Grid::Setup& Settings() const { return setup_; }
    std::unique_ptr<State> CreateState() override;

private:
    Grid::Setup setup_;
};

class ScrollGridState final : public StateOf<ScrollGrid>, public Ticker {
public:
    ~ScrollGridState() override;

    float ScrollOffset() const { return offset_; }
    // From the last layout: how far the content can scroll.
    float MaxScrollOffset() const { return std::max(0.0f, contentHeight_ - viewportHeight_); }
    // From the last layout: the height of everything in the grid, layout units (the least height
    // that shows it whole).
    float ContentHeight() const { return contentHeight_; }
    void SetScrollOffset(float offset);
    void ScrollBy(float delta) { SetScrollOffset(offset_ + delta); }
    // Scrolls until the child with `key` is at the top of the viewport (as far as the content
    // allows), over `duration` seconds (0: at once). Positions come from the layout; a scroll asked
    // for before the child was laid out happens at the next layout. False when no child has the key.
    bool ScrollTo(const Key& key, float duration);

    WidgetPtr Build(BuildContext& context) override;
    void Dispose() override;
    void Tick(float unscaledDeltaTime) override;

    // Layout side.
    void Laid(const std::vector<Rect>& childRects, float contentHeight, float viewportHeight);

private:
    std::optional<float> PositionOf(const Key& key) const;
    void StartScroll(float target, float duration);

    float offset_ = 0;
    float contentHeight_ = 0;
    float viewportHeight_ = 0;
    std::vector<Rect> childRects_;
    std::optional<std::pair<Key, float>> pending_;
    // Running scroll: from, to, elapsed and total seconds.
    float from_ = 0, to_ = 0, elapsed_ = 0, duration_ = 0;
    bool ticking_ = false;
};

}  // namespace hm::ui
