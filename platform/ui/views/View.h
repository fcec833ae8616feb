#pragma once
// A view renders a state into its part of a mounted view template: it sets node properties and
// variables, applies styles and binds controls to the state's actions. Views never change game
// state themselves; they call the state's actions.
//
// Lifecycle: `Awake` once after the view is attached to its nodes (find nodes, bind buttons; a
// missing node throws an error naming template and node), `OnActivate` when it is given a state,
// `Render` whenever a reactive value read during the last render changed (sub-views render
// inside their parent's render and so follow it), `Update` / `LateUpdate` every UI frame while it
// has a state, `OnDeactivate` when the state goes.
//
// Derive from `ViewOf<IMyState>`; `Current()` is the state now shown, so a binding made in
// `Awake` reaches whichever state the view shows at click time.

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/ui/core/State.h"
#include "platform/ui/core/UiFrame.h"
#include "platform/ui/views/ViewInstance.h"

namespace hm::ui {

class ChildState;
class State;
class UiRuntime;

class View {
public:
    View() = default;
    virtual ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // Toolkit side.
    void Attach(ViewNode& root, UiRuntime& runtime);
    void SetState(State* state);
    void Render();
    void Step(const UiFrame& frame) { Update(frame); }
    void LateStep(const UiFrame& frame) { LateUpdate(frame); }

    State* CurrentState() const { return state_; }
    ViewNode& Root() const { return *root_; }
    std::string Name() const;

protected:
    virtual void Awake() {}
    virtual void OnActivate() {}
    virtual void OnDeactivate() {}
    virtual void RenderState(State& state) = 0;
    virtual void Update(const UiFrame& frame) { (void)frame; }
    virtual void LateUpdate(const UiFrame& frame) { (void)frame; }
    // Called when the shown state changes, before `OnActivate`.
    virtual void StateChanged() {}

    // Nodes, styles and variables of this view's part (the subtree under its root).
    ViewNode& Node(std::string_view name) const;
    ViewNode& Node(std::string_view name, NodeKind kind) const;
    ViewNode* FindNode(std::string_view name) const { return root_->Find(name); }
    StyleSlot& Style(std::string_view name) const;
    StyleSlot* FindStyle(std::string_view name) const { return root_->FindStyle(name); }
    // The variable context at the view's root.
    ViewContext& Context() const { return root_->NearestContext(); }
    UiRuntime& Runtime() const { return *runtime_; }

    // A view of a fixed part of this template (rooted at the named node), owned by this view.
    template <class TView>
    TView& SubView(std::string_view nodeName) {
        auto view = std::make_unique<TView>();
        TView& result = *view;
        AttachSubView(std::move(view), Node(nodeName));
        return result;
    }
    // Renders `state` with a sub-view (none: the sub-view is deactivated).
    void RenderSubView(View& subView, State* state);

    // Host nodes: show a state (or a child state) inside the node; null empties it.
    void Show(ViewNode& host, State* state);
    void Show(ViewNode& host, const ChildState& child);

private:
    void AttachSubView(std::unique_ptr<View> view, ViewNode& root);

    ViewNode* root_ = nullptr;
    UiRuntime* runtime_ = nullptr;
    State* state_ = nullptr;
    std::vector<std::unique_ptr<View>> subViews_;
    bool registered_ = false;
};

template <class TState>
class ViewOf : public View {
protected:
    // The state shown now, as the view's state type; null while the view has none.
    TState* Current() const { return current_; }
    virtual void Render(TState& state) = 0;

private:
    void StateChanged() final { current_ = CurrentState() ? dynamic_cast<TState*>(CurrentState()) : nullptr; }
    void RenderState(State& state) final {
        if (!current_)
            throw core::InvalidOperationException("View '" + Name() + "' cannot render state '" +
                                                  DemangledName(typeid(state)) + "'");
        Render(*current_);
    }

    TState* current_ = nullptr;
};

}  // namespace hm::ui
