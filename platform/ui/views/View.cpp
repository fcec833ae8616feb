/*
 * Runs the life of a view: Attach ties it to its nodes and runtime, SetState switches the state it
 * shows, and Render draws that state. Attach must come first, since the node lookups and the
 * runtime registration use the pointers it sets. Sub-views are owned by their parent and receive
 * states through RenderSubView, usually from within the parent's render. The lookup helpers throw
 * errors that name the template, the node or style, and the view.
 */
#include "platform/ui/views/View.h"

#include "platform/core/Log.h"
#include "platform/ui/core/Element.h"
#include "platform/ui/core/UiRuntime.h"

namespace hm::ui {

View::~View() {
    // Takes the view off the runtime's list if it is destroyed while it still has a state;
    // OnDeactivate is not called here.
    if (registered_ && runtime_) runtime_->UnregisterView(this);
}

void View::Attach(ViewNode& root, UiRuntime& runtime) {
    root_ = &root;
    runtime_ = &runtime;
    // Awake comes last because it may already look up nodes or create sub-views, which need both
    // pointers.
    Awake();
}

std::string View::Name() const { return DemangledName(typeid(*this)); }

void View::SetState(State* state) {
    // RenderSubView passes the state on every render, so an unchanged one must not deactivate and
    // activate the view again.
    if (state == state_) return;
    if (state_) {
        // Sub-views let go first, while this view still has its old state, and OnDeactivate can
        // still read that state too. They are not given the new one here; that happens when the
        // parent next renders them.
        for (const auto& sub : subViews_) sub->SetState(nullptr);
        OnDeactivate();
        if (registered_) {
            runtime_->UnregisterView(this);
            registered_ = false;
        }
    }
    state_ = state;
    // Lets ViewOf refresh its typed pointer before OnActivate or a render uses it. It also runs
    // for null, which clears that pointer.
    StateChanged();
    if (state_) {
        runtime_->RegisterView(this);
        registered_ = true;
        OnActivate();
    }
}

void View::Render() {
    if (state_) RenderState(*state_);
}

ViewNode& View::Node(std::string_view name) const {
    if (ViewNode* node = root_->Find(name)) return *node;
    throw core::KeyNotFoundException("View template '" + root_->Instance().Template().Name() + "' has no node '" +
                                     std::string(name) + "' (needed by " + Name() + ")");
}

ViewNode& View::Node(std::string_view name, NodeKind kind) const {
    ViewNode& node = Node(name);
    if (node.Kind() != kind)
        throw core::InvalidOperationException("View template '" + root_->Instance().Template().Name() + "': node '" +
                                              std::string(name) + "' is a " + std::string(NodeKindName(node.Kind())) +
                                              ", not a " + std::string(NodeKindName(kind)) + " (needed by " + Name() + ")");
    return node;
}

StyleSlot& View::Style(std::string_view name) const {
    if (StyleSlot* style = root_->FindStyle(name)) return *style;
    throw core::KeyNotFoundException("View template '" + root_->Instance().Template().Name() + "' has no style '" +
                                     std::string(name) + "' (needed by " + Name() + ")");
}

void View::AttachSubView(std::unique_ptr<View> view, ViewNode& root) {
    // Stored only after Attach succeeds: if Awake throws, the sub-view is destroyed and never
    // joins the list.
    view->Attach(root, *runtime_);
    subViews_.push_back(std::move(view));
}

void View::RenderSubView(View& subView, State* state) {
    // With a null state this deactivates the sub-view, and the Render that follows does nothing.
    subView.SetState(state);
    subView.Render();
}

void View::Show(ViewNode& host, State* state) {
    if (host.Kind() != NodeKind::Host)
        throw core::InvalidOperationException("View template '" + root_->Instance().Template().Name() + "': node '" +
                                              host.Name() + "' is a " + std::string(NodeKindName(host.Kind())) +
                                              ", not a host");
    // A state that is not mounted is treated like null, so the host is emptied instead of asking
    // that state for its context.
    BuildContext* context = state && state->IsMounted() ? &state->Context() : nullptr;
    auto* element = dynamic_cast<Element*>(context);
    host.Host(element ? element->shared_from_this() : nullptr);
}

void View::Show(ViewNode& host, const ChildState& child) {
    if (host.Kind() != NodeKind::Host)
        throw core::InvalidOperationException("View template '" + root_->Instance().Template().Name() + "': node '" +
                                              host.Name() + "' is a " + std::string(NodeKindName(host.Kind())) +
                                              ", not a host");
    child.Value();  // builds it when needed and follows its rebuilds
    host.Host(child.RootElement());
}

}  // namespace hm::ui
