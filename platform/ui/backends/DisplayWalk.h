#pragma once
// Walks what the view panels show, back to front, the way both backends see it: every mounted
// view instance with whether it is shown (on stage and active), whether it takes input (in the top
// route, not leaving) and its opacity, and the layout pieces that take input themselves (scroll
// grids, dialogs). Toolkit side.

#include <functional>

#include "platform/ui/layout/Geometry.h"

namespace hm::ui {

class DismissibleDialogState;
class Element;
class LayoutWidget;
class ScrollGridState;
class UiRuntime;
class ViewInstance;
class ViewNode;

struct DisplayContext {
    bool shown = true;
    bool takesInput = true;
    float opacity = 1.0f;
};

class DisplayVisitor {
public:
    virtual ~DisplayVisitor() = default;
    // A layout element; return false to skip what is inside it. `Leave` follows its children.
    virtual bool EnterLayout(const Element& element, const LayoutWidget& layout, const DisplayContext& context) {
        (void)element, (void)layout, (void)context;
        return true;
    }
    virtual void LeaveLayout(const Element& element, const LayoutWidget& layout, const DisplayContext& context) {
        (void)element, (void)layout, (void)context;
    }
    // A mounted view; its host nodes are walked from `VisitNode`'s caller.
    virtual void EnterView(const Element& element, const ViewInstance& view, const DisplayContext& context) {
        (void)element, (void)view, (void)context;
    }
    virtual void LeaveView(const Element& element, const ViewInstance& view, const DisplayContext& context) {
        (void)element, (void)view, (void)context;
    }
    // A node of the current view, before its children (and before a host node's element).
    virtual void VisitNode(const ViewNode& node, const DisplayContext& context) { (void)node, (void)context; }
    virtual void LeaveNode(const ViewNode& node, const DisplayContext& context) { (void)node, (void)context; }
};

void WalkDisplay(const UiRuntime& runtime, DisplayVisitor& visitor);
void WalkDisplay(const Element& element, DisplayVisitor& visitor, DisplayContext context);

}  // namespace hm::ui
