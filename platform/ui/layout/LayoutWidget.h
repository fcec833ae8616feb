#pragma once
// Base of the widgets that place other widgets (rows, columns, stacks, containers, transitions,
// grids). A layout widget lists its children and says how big it wants to be and where its
// children go; the layout pass (`LayoutPass`) calls it with sizes in layout units. The drawing
// hints (fill, opacity, clipping, which children show) are read by the backends.

#include <optional>
#include <vector>

#include "platform/ui/core/Widget.h"
#include "platform/ui/layout/Geometry.h"

namespace hm::ui {

class LayoutPass;

class LayoutWidget : public Widget {
public:
    virtual const std::vector<WidgetPtr>& Children() const = 0;

    // The size wanted inside `available`; by default all of it.
    virtual Size Measure(LayoutPass& pass, const Element& self, Size available) const;
    // Places the children inside `rect`, this widget's own place; by default each gets all of it.
    virtual void Arrange(LayoutPass& pass, const Element& self, Rect rect) const;

    virtual std::optional<Color> Fill() const { return std::nullopt; }
    // Multiplies the opacity of everything inside.
    virtual float Opacity() const { return 1.0f; }
    virtual bool Clips() const { return false; }
    // False for a child that stays mounted but is neither shown nor reachable (offstage).
    virtual bool ChildShown(size_t index) const { (void)index; return true; }
    // False for a shown child that takes no input (routes under the top one).
    virtual bool ChildTakesInput(size_t index) const { (void)index; return true; }

    std::shared_ptr<Element> CreateElement() override;
};

}  // namespace hm::ui
