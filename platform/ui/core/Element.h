#pragma once
// Toolkit side of the widget tree: one element per mounted widget. Game code sees elements only
// as build contexts; backends walk them to lay out and show the screen.
//
// Kinds: `ComponentElement` (a stateless widget, or the root of an app) shows its one built
// child; `StatefulElement` holds a state and shows its view or its built child; `LayoutElement`
// places the children its layout widget lists.
//
// Reconciling: a new widget updates the old element when both have the same type and key;
// otherwise the old element is dropped and a new one mounted. A widget with a global key takes
// over the element that carries the key wherever it is, or one dropped earlier in the frame.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/reactive/Lifetime.h"
#include "platform/ui/core/BuildContext.h"
#include "platform/ui/core/Widget.h"
#include "platform/ui/layout/Geometry.h"

namespace hm::ui {

class LayoutWidget;
class UiRuntime;
class View;
class ViewInstance;

enum class DisplayKind { Nothing, Child, Layout, View };

class Element : public BuildContext, public std::enable_shared_from_this<Element> {
public:
    explicit Element(WidgetPtr widget) : widget_(std::move(widget)) {}
    ~Element() override;
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    Widget& GetWidget() const { return *widget_; }
    const WidgetPtr& CurrentWidget() const { return widget_; }
    Element* Parent() const { return parent_; }
    bool IsMounted() const { return mounted_; }

    // BuildContext
    State* OwnState() const override { return nullptr; }
    BuildContext* ParentContext() const override { return parent_; }
    UiRuntime& Runtime() const override { return *runtime_; }
    hm::reactive::Lifetime Lifetime() const override;

    // What shows inside this element.
    virtual DisplayKind Display() const = 0;
    virtual Element* DisplayChild() const { return nullptr; }
    virtual const LayoutWidget* Layout() const { return nullptr; }
    virtual const std::vector<std::shared_ptr<Element>>& LayoutChildren() const;
    virtual ViewInstance* DisplayView() const { return nullptr; }
    virtual View* DisplayViewObject() const { return nullptr; }

    // Where the last layout pass put this element, in layout units.
    mutable Rect layoutRect;

    // Tree operations (toolkit side).
    void Mount(Element* parent, UiRuntime& runtime);
    void Unmount();
    virtual void Update(WidgetPtr newWidget) = 0;
    // Removes `child` from this element without unmounting it (it moves elsewhere).
    virtual void DetachChild(Element& child) = 0;
    bool IsAncestorOf(const Element& other) const;

    static bool CanUpdate(const Widget& oldWidget, const Widget& newWidget);
    // The element for `widget` in place of `old`: `old` updated, or a new (or taken-over) element.
    // Null widget: `old` is dropped and null returned.
    static std::shared_ptr<Element> UpdateChild(Element& parent, std::shared_ptr<Element> old, const WidgetPtr& widget);
    // The same for a list, matching old and new children by type and key.
    static std::vector<std::shared_ptr<Element>> UpdateChildren(Element& parent,
                                                                std::vector<std::shared_ptr<Element>> old,
                                                                const std::vector<WidgetPtr>& widgets);
    // Drops a child: unmounted at once, or kept to the end of the frame when it has a global key.
    static void DropChild(const std::shared_ptr<Element>& child);

protected:
    virtual void OnMount() = 0;
    virtual void OnUnmount() = 0;
    void SetWidget(WidgetPtr widget) { widget_ = std::move(widget); }

private:
    friend class UiRuntime;
    static std::shared_ptr<Element> Inflate(Element& parent, const WidgetPtr& widget);
    void Reattach(Element* parent);
    void RegisterGlobalKey();
    void UnregisterGlobalKey();

    WidgetPtr widget_;
    Element* parent_ = nullptr;
    UiRuntime* runtime_ = nullptr;
    bool mounted_ = false;
};

// A stateless widget's element, or the root of an app: shows one built child.
class ComponentElement : public Element {
public:
    using Element::Element;
    DisplayKind Display() const override { return child_ ? DisplayKind::Child : DisplayKind::Nothing; }
    Element* DisplayChild() const override { return child_.get(); }
    void Update(WidgetPtr newWidget) override;
    void DetachChild(Element& child) override;

protected:
    void OnMount() override { Rebuild(); }
    void OnUnmount() override;
    // The widget to show; the stateless widget's build by default.
    virtual WidgetPtr BuildChild();
    void Rebuild();

private:
    std::shared_ptr<Element> child_;
    hm::reactive::LifetimeController buildLifetime_;
};

// The root of a mounted app: shows the app's widget; its lifetime is the app's.
class RootElement final : public ComponentElement {
public:
    RootElement(WidgetPtr app, hm::reactive::Lifetime lifetime);
    hm::reactive::Lifetime Lifetime() const override { return lifetime_; }

private:
    hm::reactive::Lifetime lifetime_;
};

class LayoutElement final : public Element {
public:
    using Element::Element;
    DisplayKind Display() const override { return DisplayKind::Layout; }
    const LayoutWidget* Layout() const override;
    const std::vector<std::shared_ptr<Element>>& LayoutChildren() const override { return children_; }
    void Update(WidgetPtr newWidget) override;
    void DetachChild(Element& child) override;

protected:
    void OnMount() override;
    void OnUnmount() override;

private:
    std::vector<std::shared_ptr<Element>> children_;
};

}  // namespace hm::ui
