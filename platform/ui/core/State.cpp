/*
 * Connects a state to the element that mounts it. `StatefulElement` sets `element_` before
 * `InitState` and clears it after `Dispose`, and context, runtime and build requests all go
 * through that pointer. `widget_` is not cleared, so the widget outlasts the mount.
 */
#include "platform/ui/core/State.h"

#include "platform/core/Exceptions.h"
#include "platform/ui/core/StatefulElement.h"

namespace hm::ui {

ChildState::ChildState(WidgetBuilder builder)
    : builder_(std::move(builder)), current_("hm::ui::ChildState::Value", nullptr) {}

ChildState::~ChildState() = default;

State* ChildState::Value() const { return current_.Value(); }

State::State() = default;

State::~State() = default;

WidgetPtr State::Build(BuildContext&) { return nullptr; }

BuildContext& State::Context() const {
    if (!element_) throw core::InvalidOperationException("State '" + TypeName() + "' is not mounted");
    return *element_;
}

UiRuntime& State::Runtime() const { return Context().Runtime(); }

Widget& State::WidgetBase() const {
    // Still readable after disposal: a flow that ends because its state went calls the widget's
    // completion callback afterwards.
    if (widget_.IsEmpty()) throw core::InvalidOperationException("State '" + TypeName() + "' was never mounted");
    return *widget_.Value();
}

std::string State::TypeName() const { return DemangledName(typeid(*this)); }

void State::MarkNeedsBuild() {
    if (element_) element_->RequestBuild();
}

ChildState& State::CreateChild(WidgetBuilder builder) {
    if (!builder) throw core::ArgumentNullException("builder");
    // Each slot has its own heap allocation, so the returned reference stays valid when
    // `children_` grows.
    children_.push_back(std::make_unique<ChildState>(std::move(builder)));
    ChildState& child = *children_.back();
    // Before mounting there is no element, and `OnMount` builds the slot later; from `InitState`
    // onwards it is built here at once.
    if (element_) element_->BuildChildState(child);
    return child;
}

}  // namespace hm::ui
