/*
 * Runs a stateful widget's state from mount to unmount and turns it into something to display.
 * Mounting creates the state, initialises it, builds its child slots, then takes one of two
 * routes: an ordinary state's `Build` yields a child element, while a view state names a view that
 * is created on a template instance and rendered. Builds, view choice and rendering run in
 * reactions bound to separate lifetime controllers, so disposing one controller stops that step
 * alone. Standard exceptions thrown by builds, views and state hooks are logged here.
 */
#include "platform/ui/core/StatefulElement.h"

#include "platform/core/Log.h"
#include "platform/reactive/Reaction.h"
#include "platform/reactive/UntrackedScope.h"
#include "platform/ui/core/State.h"
#include "platform/ui/core/UiRuntime.h"
#include "platform/ui/views/View.h"
#include "platform/ui/views/ViewInstance.h"
#include "platform/ui/views/ViewState.h"

namespace hm::ui {

StatefulElement::StatefulElement(WidgetPtr widget) : Element(std::move(widget)) {}

StatefulElement::~StatefulElement() = default;

hm::reactive::Lifetime StatefulElement::Lifetime() const { return state_ ? state_->Lifetime() : Element::Lifetime(); }

DisplayKind StatefulElement::Display() const {
    if (viewState_) return instance_ ? DisplayKind::View : DisplayKind::Nothing;
    return buildChild_ ? DisplayKind::Child : DisplayKind::Nothing;
}

void StatefulElement::OnMount() {
    const std::string widgetName = GetWidget().TypeName();
    try {
        state_ = static_cast<StatefulWidget&>(GetWidget()).CreateState();
    } catch (const std::exception& error) {
        core::Log::Error("[UI] No state for '" + widgetName + "': " + error.what());
    }
    if (!state_) {
        failed_ = true;
        return;
    }
    if (!state_->Accepts(GetWidget())) {
        core::Log::Error("[UI] State '" + state_->TypeName() + "' cannot serve widget '" + widgetName + "'");
        state_.reset();
        failed_ = true;
        return;
    }
    // Set before `InitState`, which may already use `Context()` or create children that build at
    // once.
    state_->element_ = this;
    name_ = state_->TypeName();
    state_->widget_ = hm::reactive::Atom<WidgetPtr>(name_ + "::Widget", CurrentWidget());
    viewState_ = dynamic_cast<ViewStateBase*>(state_.get());
    hm::reactive::UntrackedScope untracked;
    try {
        state_->InitState();
    } catch (const std::exception& error) {
        core::Log::Error("[UI] '" + state_->TypeName() + "' failed in InitState: " + error.what());
    }
    // Indexed because a builder may call `CreateChild` and grow the vector, and `size()` is read
    // again each turn. Slots already built during `InitState` are passed over by their `built_`
    // flag.
    for (size_t i = 0; i < state_->children_.size(); ++i) BuildChildState(*state_->children_[i]);
    if (viewState_) WatchView();
    else Rebuild();
}

// Reactions end before what they use is released, and the view lets go of the state before
// `Dispose`. `element_` is cleared last so that `Dispose` can still reach `Context()`; the state
// object itself stays owned by this element.
void StatefulElement::OnUnmount() {
    viewWatchLifetime_.Dispose();
    DropView();
    buildLifetime_.Dispose();
    if (buildChild_) buildChild_->Unmount();
    buildChild_.reset();
    if (!state_) return;
    for (const auto& child : state_->children_) {
        child->builderLifetime_.Dispose();
        if (child->element_) child->element_->Unmount();
        child->element_.reset();
        child->current_.SetValue(nullptr);
    }
    hm::reactive::UntrackedScope untracked;
    try {
        state_->Dispose();
    } catch (const std::exception& error) {
        core::Log::Error("[UI] '" + state_->TypeName() + "' failed in Dispose: " + error.what());
    }
    state_->lifetime_.Dispose();
    state_->element_ = nullptr;
}

void StatefulElement::Update(WidgetPtr newWidget) {
    WidgetPtr old = CurrentWidget();
    SetWidget(newWidget);
    if (!state_) return;
    UiRuntime::BuildScope scope(Runtime());
    // Set before `DidUpdateWidget`, so inside that hook `Widget()` is already the new widget and
    // the argument the previous one.
    state_->widget_.SetValue(newWidget);
    {
        hm::reactive::UntrackedScope untracked;
        try {
            state_->DidUpdateWidget(*old);
        } catch (const std::exception& error) {
            core::Log::Error("[UI] '" + state_->TypeName() + "' failed in DidUpdateWidget: " + error.what());
        }
    }
    if (viewState_) {
        // The view stays mounted and only its rendering restarts; choosing another view is left to
        // the `WatchView` reaction.
        if (view_) StartRender();
    } else {
        Rebuild();
    }
}

// Lets go of a child without unmounting it, so the element can live on under another owner.
void StatefulElement::DetachChild(Element& child) {
    if (buildChild_.get() == &child) {
        buildChild_.reset();
        return;
    }
    if (!state_) return;
    for (const auto& slot : state_->children_) {
        if (slot->element_.get() == &child) {
            slot->element_.reset();
            slot->current_.SetValue(nullptr);
        }
    }
}

void StatefulElement::Rebuild() {
    buildLifetime_.Dispose();
    buildLifetime_ = hm::reactive::LifetimeController();
    hm::reactive::Reaction::Create(
        buildLifetime_.Lifetime(),
        [this] {
            UiRuntime::BuildScope scope(Runtime());
            // Read only to make it a dependency: `RequestBuild` raises the counter, say from 0 to
            // 1, and this reaction runs again.
            buildRequests_.Value();
            WidgetPtr next;
            try {
                next = state_->Build(*this);
            } catch (const std::exception& error) {
                core::Log::Error("[UI] Building '" + state_->TypeName() + "' failed: " + error.what());
            }
            // Only what `Build` read should trigger another build, so mounting and updating the
            // subtree is kept out of tracking.
            hm::reactive::UntrackedScope untracked;
            buildChild_ = UpdateChild(*this, buildChild_, next);
        },
        name_ + "::Build");
}

void StatefulElement::BuildChildState(ChildState& child) {
    if (child.built_ || !state_) return;
    child.built_ = true;
    hm::reactive::Reaction::Create(
        child.builderLifetime_.Lifetime(),
        [this, &child] {
            UiRuntime::BuildScope scope(Runtime());
            WidgetPtr next;
            try {
                next = child.builder_(*this);
            } catch (const std::exception& error) {
                core::Log::Error("[UI] Building a child of '" + state_->TypeName() + "' failed: " + error.what());
            }
            hm::reactive::UntrackedScope untracked;
            child.element_ = UpdateChild(*this, child.element_, next);
            child.current_.SetValue(child.element_ ? child.element_->OwnState() : nullptr);
        },
        name_ + "::Child");
}

void StatefulElement::WatchView() {
    viewWatchLifetime_.Dispose();
    viewWatchLifetime_ = hm::reactive::LifetimeController();
    hm::reactive::Reaction::Create(
        viewWatchLifetime_.Lifetime(),
        [this] {
            UiRuntime::BuildScope scope(Runtime());
            ViewReference reference;
            try {
                reference = viewState_->View();
            } catch (const std::exception& error) {
                core::Log::Error("[UI] '" + state_->TypeName() + "' gave no view: " + error.what());
            }
            hm::reactive::UntrackedScope untracked;
            // On the first run `shownReference_` is empty, so even an empty reference goes to
            // `ShowView`. Later an equal reference keeps the view and its contents; after an
            // exception `reference` is empty, which takes down the view shown before.
            if (!shownReference_ || !(*shownReference_ == reference)) ShowView(reference);
        },
        name_ + "::View");
}

void StatefulElement::ShowView(const ViewReference& reference) {
    DropView();
    // Recorded before creation is tried, so a view that fails is not tried again until the
    // reference changes.
    shownReference_ = reference;
    if (reference.IsEmpty()) return;
    try {
        instance_ = std::make_unique<ViewInstance>(reference.Template());
        view_ = reference.CreateView();
        view_->Attach(instance_->Root(), Runtime());
        view_->SetState(state_.get());
    } catch (const std::exception& error) {
        core::Log::Error("[UI] The view of '" + state_->TypeName() + "' failed: " + error.what());
        view_.reset();
        instance_.reset();
        return;
    }
    StartRender();
}

void StatefulElement::DropView() {
    // Rendering ends first because its reaction uses `view_` without a null check.
    renderLifetime_.Dispose();
    if (view_) {
        try {
            view_->SetState(nullptr);
        } catch (const std::exception& error) {
            core::Log::Error("[UI] " + view_->Name() + " failed when deactivated: " + error.what());
        }
    }
    // The view goes before the instance whose root it was attached to.
    view_.reset();
    instance_.reset();
    shownReference_.reset();
}

void StatefulElement::StartRender() {
    renderLifetime_.Dispose();
    renderLifetime_ = hm::reactive::LifetimeController();
    hm::reactive::Reaction::Create(
        renderLifetime_.Lifetime(),
        [this] {
            try {
                view_->Render();
            } catch (const std::exception& error) {
                core::Log::Error("[UI] " + view_->Name() + " failed to render: " + error.what());
            }
        },
        name_ + "::Render");
}

}  // namespace hm::ui
