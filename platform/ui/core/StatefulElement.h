#pragma once
// The element of a stateful widget: owns the state, its build, its child states and, for view
// states, the mounted view template and the view that renders into it. Toolkit side.

#include <memory>
#include <optional>
#include <string>

#include "platform/reactive/Atom.h"
#include "platform/reactive/Lifetime.h"
#include "platform/ui/core/Element.h"
#include "platform/ui/views/ViewReference.h"

namespace hm::ui {

class ChildState;
class State;
class ViewStateBase;

class StatefulElement final : public Element {
public:
    explicit StatefulElement(WidgetPtr widget);
    ~StatefulElement() override;

    State* OwnState() const override { return state_.get(); }
    hm::reactive::Lifetime Lifetime() const override;

    DisplayKind Display() const override;
    Element* DisplayChild() const override { return buildChild_.get(); }
    ViewInstance* DisplayView() const override { return instance_.get(); }
    View* DisplayViewObject() const override { return view_.get(); }

    void Update(WidgetPtr newWidget) override;
    void DetachChild(Element& child) override;

    void BuildChildState(ChildState& child);
    void RequestBuild() { buildRequests_.SetValue(buildRequests_.UntrackedValue() + 1); }

protected:
    void OnMount() override;
    void OnUnmount() override;

private:
    void Rebuild();
    void WatchView();
    void ShowView(const ViewReference& reference);
    void DropView();
    void StartRender();

    std::unique_ptr<State> state_;
    ViewStateBase* viewState_ = nullptr;
    std::string name_;  // the state's type name, for reaction names and messages
    bool failed_ = false;  // the state could not be created or initialised: shows nothing

    std::shared_ptr<Element> buildChild_;
    hm::reactive::Atom<uint64_t> buildRequests_{"hm::ui::StatefulElement::BuildRequests", 0};
    hm::reactive::LifetimeController buildLifetime_;

    hm::reactive::LifetimeController viewWatchLifetime_;
    std::optional<ViewReference> shownReference_;
    std::unique_ptr<ViewInstance> instance_;
    std::unique_ptr<View> view_;
    hm::reactive::LifetimeController renderLifetime_;
};

}  // namespace hm::ui
