#include "ui/app/processing/ProcessingState.h"

#include <exception>
#include <functional>

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/tasks/Scheduler.h"

namespace BWK::Hollowmere::UI::Code::Widgets {
namespace {

constexpr const char* kTag = "Processing";

hm::tasks::Task<> StartWork(const ProcessingWidget::TaskBuilderFunc& builder) {
    if (!builder) return hm::tasks::CompletedTask();
    try {
        return builder();
    } catch (...) {
        return hm::tasks::Task<>::FromException(std::current_exception());
    }
}

}  // namespace

void ProcessingState::InitState() {
    // The work starts now, before the popup has been shown.
    hm::tasks::Task<> work = StartWork(Widget().TaskBuilder);
    Process(this, Lifetime(), std::move(work), Widget().InitialTimeout).Forget();
}

// `state` is used only while `alive` lasts: the popup may be removed while the task runs.
hm::tasks::Task<> ProcessingState::Process(ProcessingState* state, hm::reactive::Lifetime alive, hm::tasks::Task<> work,
                                           float timeout) {
    try {
        co_await hm::tasks::DelayRealtime(timeout, alive);
    } catch (const hm::core::OperationCanceledException&) {
        co_return;  // removed first; the task runs on and reports its own failure
    }
    try {
        co_await work;
    } catch (const hm::core::OperationCanceledException&) {
        // A cancelled task ends the wait like a finished one.
    } catch (const std::exception& error) {
        hm::core::Log::Error(kTag, std::string("The task failed: ") + error.what());
    }
    if (alive.IsDisposed()) co_return;
    const std::function<void()> onComplete = state->Widget().OnComplete;
    if (onComplete) onComplete();
}

}  // namespace BWK::Hollowmere::UI::Code::Widgets
