#pragma once
// A modal wait screen that runs one task and closes itself when it is done: `TaskBuilder` is
// called as soon as the popup's state starts, and `OnComplete` once at least `InitialTimeout`
// seconds of real time have passed and the task has ended (in any way), as long as the popup
// still exists. The state comes from the state registry.

#include <functional>
#include <memory>

#include "platform/tasks/Task.h"
#include "platform/ui/core/StateProvider.h"
#include "platform/ui/core/Widget.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

class ProcessingWidget final : public hm::ui::StatefulWidget {
public:
    using TaskBuilderFunc = std::function<hm::tasks::Task<>()>;

    ProcessingWidget(TaskBuilderFunc taskBuilder, float initialTimeout)
        : TaskBuilder(std::move(taskBuilder)), InitialTimeout(initialTimeout) {}
    std::unique_ptr<hm::ui::State> CreateState() override { return hm::ui::StateProvider::Create<ProcessingWidget>(); }

    TaskBuilderFunc TaskBuilder;
    float InitialTimeout;  // seconds of real time; every push uses 0.15
    std::function<void()> OnComplete{};
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
