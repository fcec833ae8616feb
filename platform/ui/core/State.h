#pragma once
// The part of a stateful widget that lives across rebuilds.
//
// Lifecycle: the toolkit creates the state (usually through `StateProvider`), mounts it
// (`InitState`), builds it (`Build`, again whenever a reactive value read during the last build
// changed or the parent gives a new widget, after `DidUpdateWidget`), and finally disposes it
// (`Dispose`, then its lifetime ends). The widget a state serves is itself a reactive value:
// computed values that read `Widget()` fields follow a new widget.
//
// A state may also hold child states directly (`CreateChild`): each child is built from a builder
// (rebuilt when what the builder read changed) and shown where a view puts it (a host node or a
// sub-view). Builders registered in the constructor are built right after `InitState`.
//
// Exceptions from `InitState`, `Build` or a child builder are logged with the state's type name;
// the failing part then shows nothing.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/reactive/Atom.h"
#include "platform/reactive/Lifetime.h"
#include "platform/ui/core/BuildContext.h"
#include "platform/ui/core/Widget.h"

namespace hm::ui {

class Element;
class StatefulElement;
class UiRuntime;

using WidgetBuilder = std::function<WidgetPtr(BuildContext& context)>;

// A child held directly by a state. `Value()` (tracked) is the state at the root of the built
// child: null before it is built and when the built widget has no state (layouts, stateless ones).
class ChildState {
public:
    explicit ChildState(WidgetBuilder builder);
    ~ChildState();
    ChildState(const ChildState&) = delete;
    ChildState& operator=(const ChildState&) = delete;

    State* Value() const;
    // The element at the root of the built child (for host nodes); null before it is built.
    std::shared_ptr<Element> RootElement() const { return element_; }

private:
    friend class StatefulElement;
    WidgetBuilder builder_;
    std::shared_ptr<Element> element_;
    hm::reactive::Atom<State*> current_;
    hm::reactive::LifetimeController builderLifetime_;
    bool built_ = false;
};

class State : public hm::reactive::ILifetimeScope {
public:
    State();
    ~State() override;
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    virtual void InitState() {}
    virtual void DidUpdateWidget(const Widget& oldWidget) { (void)oldWidget; }
    virtual void Dispose() {}
    // What this state shows; null shows nothing. View states are shown by their view instead.
    virtual WidgetPtr Build(BuildContext& context);
    // Whether this state can serve `widget`; `StateOf<W>` checks the type.
    virtual bool Accepts(const Widget& widget) const { (void)widget; return true; }

    hm::reactive::Lifetime Lifetime() const override { return lifetime_.Lifetime(); }
    bool IsMounted() const { return element_ != nullptr; }
    // Throw hm::core::InvalidOperationException while the state is not mounted.
    BuildContext& Context() const;
    UiRuntime& Runtime() const;
    // The widget this state serves now (tracked read); still the last one after disposal.
    Widget& WidgetBase() const;
    std::string TypeName() const;

    ChildState& CreateChild(WidgetBuilder builder);

    // Builds again at the next reactive recompute, for changes that are not reactive values.
    void MarkNeedsBuild();
    const std::vector<std::unique_ptr<ChildState>>& Children() const { return children_; }

private:
    friend class StatefulElement;
    StatefulElement* element_ = nullptr;
    hm::reactive::Atom<WidgetPtr> widget_;
    hm::reactive::LifetimeController lifetime_;
    std::vector<std::unique_ptr<ChildState>> children_;
};

// A state for one widget type.
template <class TWidget>
class StateOf : public State {
public:
    TWidget& Widget() const { return static_cast<TWidget&>(WidgetBase()); }
    bool Accepts(const hm::ui::Widget& widget) const override { return dynamic_cast<const TWidget*>(&widget) != nullptr; }
};

}  // namespace hm::ui
