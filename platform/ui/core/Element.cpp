/*
 * Keeps the tree of mounted elements in step with newly built widgets. A component builds its
 * widget inside a reaction and hands the result to UpdateChild, while a layout element hands its
 * widget's list to UpdateChildren; both then update, drop or create elements. An element dropped
 * with a global key is parked in the runtime, where Inflate can reclaim it for another parent. A
 * move always detaches first, then reattaches, then updates, so the update already sees the new
 * ancestors.
 */
#include "platform/ui/core/Element.h"

#include "platform/core/Log.h"
#include "platform/reactive/Reaction.h"
#include "platform/reactive/UntrackedScope.h"
#include "platform/ui/core/State.h"
#include "platform/ui/core/UiRuntime.h"
#include "platform/ui/layout/LayoutWidget.h"

namespace hm::ui {
namespace {

// The widget at the root of an app: shows the app's widget.
class AppRoot final : public StatelessWidget {
public:
    explicit AppRoot(WidgetPtr app) : app_(std::move(app)) {}
    // Returns the same pointer on each build, so UpdateChild finds the widget unchanged and leaves
    // the app's element alone.
    WidgetPtr Build(BuildContext&) override { return app_; }

private:
    WidgetPtr app_;
};

// LayoutChildren returns a reference, so the empty list has to outlive the call.
const std::vector<std::shared_ptr<Element>> kNoChildren;

}  // namespace

Element::~Element() = default;

// Asks upwards until an override answers, such as the root's. An element without a parent gets the
// eternal lifetime.
hm::reactive::Lifetime Element::Lifetime() const {
    return parent_ ? parent_->Lifetime() : hm::reactive::Lifetime::Eternal();
}

const std::vector<std::shared_ptr<Element>>& Element::LayoutChildren() const { return kNoChildren; }

// The links, the mounted flag and the key are set before OnMount, because the children built there
// look up through this element.
void Element::Mount(Element* parent, UiRuntime& runtime) {
    parent_ = parent;
    runtime_ = &runtime;
    mounted_ = true;
    RegisterGlobalKey();
    UiRuntime::BuildScope scope(runtime);
    OnMount();
}

void Element::Unmount() {
    // Makes a second call harmless. Below, OnUnmount runs while the parent link and the key are
    // still in place, so the subtree can still look upwards as it closes.
    if (!mounted_) return;
    UiRuntime::BuildScope scope(*runtime_);
    OnUnmount();
    UnregisterGlobalKey();
    mounted_ = false;
    parent_ = nullptr;
}

void Element::Reattach(Element* parent) { parent_ = parent; }

// An element counts as its own ancestor, which also stops it from being placed under itself.
bool Element::IsAncestorOf(const Element& other) const {
    for (const Element* e = &other; e; e = e->parent_)
        if (e == this) return true;
    return false;
}

void Element::RegisterGlobalKey() {
    detail::GlobalKeyData* key = widget_->GetKey().Global();
    if (!key) return;
    // The key is taken only if another element holds it and is mounted under a parent. A parked
    // holder has no parent, so a replacement may take the key. On a real clash the first holder
    // keeps it and this element stays mounted without it.
    if (key->element && key->element != this && key->element->mounted_ && key->element->parent_) {
        core::Log::Error("[UI] Global key " + widget_->GetKey().DebugText() + " is used twice; '" + widget_->TypeName() +
                         "' does not get it");
        return;
    }
    key->element = this;
}

void Element::UnregisterGlobalKey() {
    // Another element may have taken the key since; clearing it then would lose the new holder.
    if (detail::GlobalKeyData* key = widget_->GetKey().Global(); key && key->element == this) key->element = nullptr;
}

bool Element::CanUpdate(const Widget& oldWidget, const Widget& newWidget) {
    return typeid(oldWidget) == typeid(newWidget) && oldWidget.GetKey() == newWidget.GetKey();
}

void Element::DropChild(const std::shared_ptr<Element>& child) {
    if (!child || !child->mounted_) return;
    if (child->widget_->GetKey().IsGlobal()) {
        // Another parent may still build this key in the same frame and take the element over.
        if (child->parent_) child->parent_ = nullptr;
        // With the parent link cleared, the parked element no longer counts as a live holder in
        // Inflate or RegisterGlobalKey.
        child->runtime_->Park(child);
        return;
    }
    child->Unmount();
}

// Tries three sources in order: a parked element with this key, a mounted one under another
// parent, and a new one. The ancestor checks prevent a cycle, where an element would end up below
// itself.
std::shared_ptr<Element> Element::Inflate(Element& parent, const WidgetPtr& widget) {
    if (detail::GlobalKeyData* key = widget->GetKey().Global()) {
        if (auto parked = parent.Runtime().Reclaim(key)) {
            if (CanUpdate(*parked->widget_, *widget) && !parked->IsAncestorOf(parent)) {
                parked->Reattach(&parent);
                parked->Update(widget);
                return parked;
            }
            // Unmounting the unsuitable element releases its key before the replacement registers.
            parked->Unmount();
        }
        Element* holder = key->element;
        if (holder && holder->mounted_ && holder->parent_ && CanUpdate(*holder->widget_, *widget) &&
            !holder->IsAncestorOf(parent)) {
            // Takes a reference before detaching, since the old parent may hold the last one and
            // the element would be destroyed in the middle of the move.
            std::shared_ptr<Element> moving = holder->shared_from_this();
            holder->parent_->DetachChild(*holder);
            moving->Reattach(&parent);
            moving->Update(widget);
            return moving;
        }
    }
    std::shared_ptr<Element> element = widget->CreateElement();
    element->Mount(&parent, parent.Runtime());
    return element;
}

std::shared_ptr<Element> Element::UpdateChild(Element& parent, std::shared_ptr<Element> old, const WidgetPtr& widget) {
    if (!widget) {
        DropChild(old);
        return nullptr;
    }
    if (old) {
        // The same widget object means nothing changed, so the whole subtree is skipped.
        if (old->widget_ == widget) return old;
        if (CanUpdate(*old->widget_, *widget)) {
            old->Update(widget);
            return old;
        }
        // Dropping comes before inflating: if the type changed under one global key, Inflate
        // reclaims the parked element, finds it unsuitable and unmounts it.
        DropChild(old);
    }
    return Inflate(parent, widget);
}

// Matches first, then drops, then updates or inflates in the new order. Old keys a, b, c against
// new c, a reuse the third and first elements and drop b. Null widgets leave no gap, so the result
// can be shorter than `widgets`.
std::vector<std::shared_ptr<Element>> Element::UpdateChildren(Element& parent, std::vector<std::shared_ptr<Element>> old,
                                                              const std::vector<WidgetPtr>& widgets) {
    std::vector<std::shared_ptr<Element>> matched(widgets.size());
    std::vector<bool> used(old.size(), false);
    // Keyed children first: a key finds its element wherever it stood.
    for (size_t i = 0; i < widgets.size(); ++i) {
        if (!widgets[i] || widgets[i]->GetKey().IsNone()) continue;
        for (size_t j = 0; j < old.size(); ++j) {
            // An old element is used once, so a second widget with the same key cannot share it.
            if (!used[j] && CanUpdate(*old[j]->widget_, *widgets[i])) {
                matched[i] = old[j];
                used[j] = true;
                break;
            }
        }
    }
    // Unkeyed children in order: the next unused unkeyed element of the same type.
    size_t cursor = 0;
    for (size_t i = 0; i < widgets.size(); ++i) {
        if (!widgets[i] || !widgets[i]->GetKey().IsNone()) continue;
        for (size_t j = cursor; j < old.size(); ++j) {
            if (!used[j] && old[j]->widget_->GetKey().IsNone() && CanUpdate(*old[j]->widget_, *widgets[i])) {
                matched[i] = old[j];
                used[j] = true;
                // Unkeyed matches only move forward. Old types Text, Image, Text against new
                // Image, Text reuse the second and third, and the first is dropped. A widget
                // without a match leaves the cursor where it was.
                cursor = j + 1;
                break;
            }
        }
    }
    // Drops before the inflating below, so a new subtree can reclaim an element parked here.
    for (size_t j = 0; j < old.size(); ++j)
        if (!used[j]) DropChild(old[j]);

    std::vector<std::shared_ptr<Element>> result;
    result.reserve(widgets.size());
    for (size_t i = 0; i < widgets.size(); ++i) {
        if (!widgets[i]) continue;
        if (matched[i]) {
            if (matched[i]->widget_ != widgets[i]) matched[i]->Update(widgets[i]);
            result.push_back(std::move(matched[i]));
        } else {
            result.push_back(Inflate(parent, widgets[i]));
        }
    }
    return result;
}

// ---- ComponentElement ---------------------------------------------------------------------------

WidgetPtr ComponentElement::BuildChild() { return static_cast<StatelessWidget&>(GetWidget()).Build(*this); }

void ComponentElement::Rebuild() {
    // Ends the previous reaction, so that two builds never drive the same child.
    buildLifetime_.Dispose();
    buildLifetime_ = hm::reactive::LifetimeController();
    hm::reactive::Reaction::Create(
        buildLifetime_.Lifetime(),
        [this] {
            UiRuntime::BuildScope scope(Runtime());
            WidgetPtr next;
            // On a failure `next` stays null, so the old child is dropped and the component shows
            // nothing.
            try {
                next = BuildChild();
            } catch (const std::exception& error) {
                core::Log::Error("[UI] Building '" + GetWidget().TypeName() + "' failed: " + error.what());
            }
            // Only the build itself is tracked; work on the child subtree must not make this
            // component rebuild.
            hm::reactive::UntrackedScope untracked;
            // The child is passed as a copy of the pointer, so it survives even if DetachChild
            // resets the member during the call.
            child_ = UpdateChild(*this, child_, next);
        },
        GetWidget().TypeName() + "::Build");
}

void ComponentElement::Update(WidgetPtr newWidget) {
    SetWidget(std::move(newWidget));
    Rebuild();
}

void ComponentElement::DetachChild(Element& child) {
    // Gives up the reference without unmounting; Inflate holds its own during the move.
    if (child_.get() == &child) child_.reset();
}

void ComponentElement::OnUnmount() {
    // The reaction ends first, so it cannot rebuild a child that is being closed. The child is
    // then unmounted directly, so one with a global key is not parked.
    buildLifetime_.Dispose();
    if (child_) child_->Unmount();
    child_.reset();
}

// The wrapper gives the root a stateless widget, which the default BuildChild requires.
RootElement::RootElement(WidgetPtr app, hm::reactive::Lifetime lifetime)
    : ComponentElement(std::make_shared<AppRoot>(std::move(app))), lifetime_(std::move(lifetime)) {}

// ---- LayoutElement ------------------------------------------------------------------------------

const LayoutWidget* LayoutElement::Layout() const { return static_cast<const LayoutWidget*>(&GetWidget()); }

// Starts from an empty list, so each child goes through Inflate and can still take over a keyed
// element.
void LayoutElement::OnMount() { children_ = UpdateChildren(*this, {}, Layout()->Children()); }

void LayoutElement::Update(WidgetPtr newWidget) {
    // The widget is replaced first because Layout() reads the children from it.
    SetWidget(std::move(newWidget));
    UiRuntime::BuildScope scope(Runtime());
    children_ = UpdateChildren(*this, std::move(children_), Layout()->Children());
}

void LayoutElement::DetachChild(Element& child) {
    std::erase_if(children_, [&](const std::shared_ptr<Element>& e) { return e.get() == &child; });
}

void LayoutElement::OnUnmount() {
    for (const auto& child : children_) child->Unmount();
    children_.clear();
}

}  // namespace hm::ui
