#pragma once
// The widget of a flow: a multi-step piece of the UI whose state (a `FlowState<T>`) owns a
// navigator of its own and runs one asynchronous `Run`. `OnComplete` is invoked once, when that
// `Run` has ended: normally, by cancellation or by failure. As a rule it pops the route that shows
// the flow. Flow widgets add their own arguments and ask the state registry for their state.

#include <functional>

#include "platform/ui/core/Widget.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

class StatefulFlowWidget : public hm::ui::StatefulWidget {
public:
    std::function<void()> OnComplete{};  // may be empty
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
