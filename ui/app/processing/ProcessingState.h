#pragma once
// The processing popup's state: starts the widget's task when it initialises, waits at least the
// initial timeout (real time, ended by the state's disposal) and for the task, then calls
// `OnComplete` if the state still exists. A task that fails (or a builder that throws) still
// ends the wait: the failure is logged and the popup closes, so it never stays on screen for
// ever. The pushes of NavigatorExtensions hand the failure to their caller instead.

#include "platform/tasks/Task.h"
#include "platform/ui/views/ViewState.h"
#include "ui/app/processing/ProcessingWidget.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

class ProcessingState final : public hm::ui::ViewState<ProcessingWidget> {
public:
    using ViewState::ViewState;

    void InitState() override;

private:
    static hm::tasks::Task<> Process(ProcessingState* state, hm::reactive::Lifetime alive, hm::tasks::Task<> work,
                                     float timeout);
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
