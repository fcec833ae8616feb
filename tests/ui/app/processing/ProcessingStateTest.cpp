/*
 * Checks when a processing popup reports completion: after both its minimum time and its task are
 * over, and not once its route has been removed. Each test keeps a completion source, hands a copy
 * to the popup and finishes it at a chosen moment. A counter raised by the popup's callback shows
 * the outcome.
 */
#include "ui/app/processing/ProcessingState.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "platform/tasks/CompletionSource.h"
#include "tests/ui/app/flow/FlowFixture.h"
#include "ui/app/navigation/Routes.h"

namespace BWK::Hollowmere::UI::Code::Widgets {
namespace {

constexpr const char* kProcessing = Views::ProcessingView::kTemplateName;

class ProcessingStateTest : public Testing::FlowFixture {
protected:
    // Shows a processing popup running `work` in a route of its own; its completion is counted.
    hm::ui::RoutePtr Show(hm::tasks::CompletionSource<> work) {
        // The lambda holds a copy of `work`, while tests finish their own copy later, so this
        // relies on copies sharing one state. 0.15 s is the popup's minimum time.
        auto page = std::make_shared<ProcessingWidget>([work] { return work.Task(); }, 0.15f);
        page->OnComplete = [this] { ++completions; };
        auto route = std::make_shared<FadeRoute>(hm::ui::RouteSettings{"processing", hm::ui::ModalType::Popup},
                                                 [page](hm::ui::BuildContext&) { return page; }, 0.1f, 0.15f);
        Root().Push(route).Forget();
        return route;
    }
    int completions = 0;
};

TEST_F(ProcessingStateTest, ATaskDoneAtOnceStillWaitsTheTimeoutAndLongerTasksAreWaitedFor) {
    hm::tasks::CompletionSource<> quick;
    quick.SetResult();
    Show(quick);
    // 0.13 s is short of the 0.15 s minimum; the next 0.04 s brings it to 0.17 s and past it.
    RunFor(0.13);
    EXPECT_EQ(completions, 0);
    RunFor(0.04);
    EXPECT_EQ(completions, 1);

    hm::tasks::CompletionSource<> slow;
    Show(slow);
    RunFor(1.0);
    EXPECT_EQ(completions, 1);
    slow.SetResult();
    // No frame runs in between: once the minimum has passed, completion follows within SetResult
    // itself.
    EXPECT_EQ(completions, 2);
}

TEST_F(ProcessingStateTest, ARemovedPopupDoesNotComplete) {
    hm::tasks::CompletionSource<> during;
    const hm::ui::RoutePtr early = Show(during);
    Frame();
    ASSERT_TRUE(Root().Pop(early));  // gone while the timeout runs
    RunFor(0.5);
    during.SetResult();
    RunFor(0.2);

    hm::tasks::CompletionSource<> after;
    const hm::ui::RoutePtr late = Show(after);
    // Twice the minimum time, so the popup is now waiting for the task alone.
    RunFor(0.3);
    ASSERT_TRUE(Root().Pop(late));  // gone while the task runs
    RunFor(0.3);
    after.SetResult();
    RunFor(0.2);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(log->Count(hm::core::LogLevel::Error), 0u) << Errors();
}

TEST_F(ProcessingStateTest, AFailedTaskIsLoggedAndThePopupStillCompletes) {
    hm::tasks::CompletionSource<> failing;
    Show(failing);
    RunFor(0.2);
    EXPECT_TRUE(screen.Shows(kProcessing));
    failing.SetException(std::make_exception_ptr(std::runtime_error("Restore failed")));
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(log->Contains(hm::core::LogLevel::Error, "[Processing] The task failed: Restore failed"));
}

}  // namespace
}  // namespace BWK::Hollowmere::UI::Code::Widgets
