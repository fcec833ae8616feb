/*
 * Supplies what a layout widget falls back on: it takes all the room offered and gives every child
 * the same whole rect, so several children overlap.
 */
#include "platform/ui/layout/LayoutWidget.h"

#include "platform/ui/core/Element.h"
#include "platform/ui/layout/LayoutPass.h"

namespace hm::ui {

Size LayoutWidget::Measure(LayoutPass&, const Element&, Size available) const { return available; }

void LayoutWidget::Arrange(LayoutPass& pass, const Element& self, Rect rect) const {
    for (const auto& child : self.LayoutChildren()) pass.Place(*child, rect);
}

std::shared_ptr<Element> LayoutWidget::CreateElement() { return std::make_shared<LayoutElement>(shared_from_this()); }

}  // namespace hm::ui
