/*
 * Walks elements and view nodes in one depth-first recursion, reporting each step to a visitor.
 * Elements lead to views, and a view's host nodes lead back to elements, so WalkDisplay and
 * WalkNode call each other. The context travels by value: what a layout or node changes reaches
 * its own subtree but not its siblings.
 */
#include "platform/ui/backends/DisplayWalk.h"

#include "platform/ui/core/Element.h"
#include "platform/ui/core/UiRuntime.h"
#include "platform/ui/core/ViewPanel.h"
#include "platform/ui/layout/LayoutWidget.h"
#include "platform/ui/views/ViewInstance.h"

namespace hm::ui {
namespace {

void WalkNode(const ViewNode& node, DisplayVisitor& visitor, DisplayContext context) {
    // Inactive nodes are still visited, with `shown` false, and nothing below them can turn it
    // back on.
    context.shown = context.shown && node.Active();
    visitor.VisitNode(node, context);
    if (node.Kind() == NodeKind::Host) {
        // The hosted element comes before the node's own children and inherits its context.
        if (const auto hosted = node.Hosted()) WalkDisplay(*hosted, visitor, context);
    }
    for (const auto& child : node.Children()) WalkNode(*child, visitor, context);
    visitor.LeaveNode(node, context);
}

}  // namespace

void WalkDisplay(const UiRuntime& runtime, DisplayVisitor& visitor) {
    for (const auto& panel : runtime.Panels())
        for (const auto& app : panel->Apps()) WalkDisplay(*app, visitor, DisplayContext{});
}

void WalkDisplay(const Element& element, DisplayVisitor& visitor, DisplayContext context) {
    switch (element.Display()) {
        case DisplayKind::Nothing: return;
        case DisplayKind::Child: WalkDisplay(*element.DisplayChild(), visitor, context); return;
        case DisplayKind::Layout: {
            const LayoutWidget& layout = *element.Layout();
            // Opacity multiplies down the tree: 0.5 inside 0.5 gives 0.25.
            context.opacity *= layout.Opacity();
            // A refused layout gets no LeaveLayout either, so a visitor must not leave anything
            // open when it returns false.
            if (!visitor.EnterLayout(element, layout, context)) return;
            const auto& children = element.LayoutChildren();
            for (size_t i = 0; i < children.size(); ++i) {
                DisplayContext inner = context;
                inner.shown = context.shown && layout.ChildShown(i);
                inner.takesInput = context.takesInput && layout.ChildTakesInput(i);
                WalkDisplay(*children[i], visitor, inner);
            }
            visitor.LeaveLayout(element, layout, context);
            return;
        }
        case DisplayKind::View: {
            const ViewInstance& view = *element.DisplayView();
            visitor.EnterView(element, view, context);
            WalkNode(view.Root(), visitor, context);
            visitor.LeaveView(element, view, context);
            return;
        }
    }
}

}  // namespace hm::ui
