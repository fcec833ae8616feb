#include "ui/app/flow/FlowState.h"

#include <exception>
#include <functional>

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/tasks/Scheduler.h"
#include "platform/ui/layout/Layouts.h"
#include "platform/ui/navigation/Route.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

FlowStateBase::FlowStateBase() : flowKey_("FlowKey") {}

std::string FlowStateBase::ShortTypeName() const {
    const std::string full = TypeName();
    // The last name at template depth 0: "ns::Outer<ns::T>::Inner" gives "Inner".
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < full.size(); ++i) {
        if (full[i] == '<') ++depth;
        else if (full[i] == '>') --depth;
        else if (depth == 0 && full[i] == ':' && i + 1 < full.size() && full[i + 1] == ':') start = i + 2;
    }
    return full.substr(start);
}

void FlowStateBase::InitState() {
    State::InitState();
    RunFlow().Forget();
}

hm::ui::WidgetPtr FlowStateBase::Build(hm::ui::BuildContext&) {
    const hm::ui::Color color = BackgroundColor();
    auto background = [color] {
        return hm::ui::PlainRoute({kBackgroundRoute, hm::ui::ModalType::Fullscreen}, [color](hm::ui::BuildContext&) {
            return std::make_shared<hm::ui::Container>(hm::ui::Container::Setup{.color = color});
        });
    };
    return hm::ui::Keyed<hm::ui::Navigator>(
        FlowKey(), hm::ui::Navigator::Setup{.initialRoute = kBackgroundRoute, .routes = {{kBackgroundRoute, background}}});
}

hm::tasks::Task<> FlowStateBase::RunFlow() {
    const std::string name = ShortTypeName();
    try {
        // The navigator is built right after this state's init, so the run starts a frame later.
        while (FlowNavigator() == nullptr) co_await hm::tasks::Yield(Lifetime());
        hm::tasks::Task<> run = Run();
        co_await run;
    } catch (const hm::core::OperationCanceledException&) {
        hm::core::Log::Info("Flow '" + name + "' is cancelled");
    } catch (const std::exception& error) {
        hm::core::Log::Error("Flow '" + name + "' execution failed");
        hm::core::Log::Exception(error);
    } catch (...) {
        // Whatever was thrown, the flow must still complete: its route would never close.
        hm::core::Log::Error("Flow '" + name + "' execution failed");
        hm::core::Log::Error("an exception of unknown type");
    }
    // A copy: the callback usually pops this flow's route, and may take the widget with it.
    const std::function<void()> onComplete = FlowWidget().OnComplete;
    if (onComplete) onComplete();
}

}  // namespace BWK::Hollowmere::UI::Code::Widgets
