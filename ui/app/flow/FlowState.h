#pragma once
// The base of every flow's state. It builds the flow's own navigator (key `FlowKey()`), whose
// only initial route "background" is a full-screen page filled with `BackgroundColor()`;
// everything the flow pushes goes on top of it. Once mounted it waits (a frame at a time) until
// that navigator exists, awaits `Run()` and then invokes the widget's `OnComplete` exactly once:
//   - `Run` ended by a cancellation: logged (info) "Flow '<State>' is cancelled";
//   - any other failure: logged (error) "Flow '<State>' execution failed", then the failure
//     (a value that is no std::exception: "an exception of unknown type");
//   neither is passed on. A failure thrown by `OnComplete` itself goes to the task library's
//   unobserved-failure hook.
// <State> is the state's own type name without its namespace ("StartLevelFlowState").
//
//   class StorePurchaseFlowState final : public FlowState<StorePurchaseFlow> {
//       hm::ui::Color BackgroundColor() const override { return UITransitions::DefaultBgColor; }
//       hm::tasks::Task<> Run() override {
//           hm::tasks::Task<bool> answer = NavigatorExtensions::PushReturnLater(FlowNavigator());
//           co_await answer;
//       }
//   };
//
// When the flow's state goes (its route was popped), its navigator goes first and cancels every
// push still waiting on it, and waits given `Lifetime()` end with it, so `Run` ends through the
// cancellation above while the state still exists. `Run` must therefore wait only on its own
// navigator's pushes or on waits given `Lifetime()`: a coroutine resumed after its state is gone
// would run on freed memory.

#include <memory>
#include <string>
#include <type_traits>

#include "platform/tasks/Task.h"
#include "platform/ui/core/Key.h"
#include "platform/ui/core/State.h"
#include "platform/ui/layout/Geometry.h"
#include "platform/ui/navigation/Navigator.h"
#include "ui/app/flow/StatefulFlowWidget.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

class FlowStateBase : public hm::ui::State {
public:
    static constexpr const char* kBackgroundRoute = "background";
    static constexpr hm::ui::Color kDefaultBackgroundColor = hm::ui::Color::Rgba(0, 0, 0, 0.2f);

    FlowStateBase();

    void InitState() override;
    hm::ui::WidgetPtr Build(hm::ui::BuildContext& context) override;
    virtual const hm::ui::GlobalKey<hm::ui::NavigatorState>& FlowKey() const { return flowKey_; }
    virtual hm::ui::Color BackgroundColor() const { return kDefaultBackgroundColor; }

    // The flow's navigator; null until it has been built.
    hm::ui::NavigatorState* FlowNavigator() const { return FlowKey().CurrentState(); }
    // The state's type name without its namespace, as the log lines show it.
    std::string ShortTypeName() const;

protected:
    virtual hm::tasks::Task<> Run() = 0;

private:
    hm::tasks::Task<> RunFlow();
    StatefulFlowWidget& FlowWidget() const { return static_cast<StatefulFlowWidget&>(WidgetBase()); }

    hm::ui::GlobalKey<hm::ui::NavigatorState> flowKey_;
};

// A flow state for the flow widget type TWidget.
template <class TWidget>
class FlowState : public FlowStateBase {
    static_assert(std::is_base_of_v<StatefulFlowWidget, TWidget>, "a flow state serves a flow widget");

public:
    TWidget& Widget() const { return static_cast<TWidget&>(WidgetBase()); }
    bool Accepts(const hm::ui::Widget& widget) const override { return dynamic_cast<const TWidget*>(&widget) != nullptr; }
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
