#pragma once
// A state bound to a view template: the template's view renders the state's reactive properties
// and binds its buttons to the state's actions. `View()` says which template shows the state;
// it is read reactively, so a state may switch templates (say, a bought offer's card). An empty
// reference leaves the rendering to the parent's view.

#include "platform/ui/core/State.h"
#include "platform/ui/views/ViewReference.h"

namespace hm::ui {

class ViewStateBase : public State {
public:
    explicit ViewStateBase(ViewReference view = {}) : view_(std::move(view)) {}
    virtual ViewReference View() const { return view_; }
    // View states show their view, never a built child.
    WidgetPtr Build(BuildContext&) final { return nullptr; }

private:
    ViewReference view_;
};

template <class TWidget>
class ViewState : public ViewStateBase {
public:
    using ViewStateBase::ViewStateBase;
    TWidget& Widget() const { return static_cast<TWidget&>(WidgetBase()); }
    bool Accepts(const hm::ui::Widget& widget) const override { return dynamic_cast<const TWidget*>(&widget) != nullptr; }
};

}  // namespace hm::ui
