/*
 * Checks how outcomes travel through tasks that await each other. Outer awaits Middle and Middle
 * awaits Leaf, so what happens in Leaf decides the outcome at the top: a value is changed on its
 * way up, while an exception or a cancellation is thrown again at each co_await. The last test
 * covers failures that nobody looks at, which are logged or handed to a handler.
 */
#include "platform/tasks/Task.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "tests/platform/tasks/TaskFixture.h"

#include <string>
#include <vector>

namespace hm::tasks {
namespace {

using TaskBehaviour = TaskFixture;

Task<int> Leaf(reactive::Lifetime lifetime, bool fail) {
    // 0.1 s takes 6 frames of 1/60 s, hence the 6 steps in the tests. An ended lifetime throws
    // here, before fail is looked at.
    co_await Delay(0.1, lifetime);
    if (fail) throw core::ArgumentException("leaf failed");
    co_return 7;
}

Task<int> Middle(reactive::Lifetime lifetime, bool fail) {
    int value = co_await Leaf(lifetime, fail);
    co_return value * 2;
}

Task<std::string> Outer(reactive::Lifetime lifetime, bool fail) {
    int value = co_await Middle(lifetime, fail);
    co_return std::to_string(value);
}

TEST_F(TaskBehaviour, ResultsPassUpThroughNestedTasks) {
    Task<std::string> task = Outer({}, false);
    EXPECT_FALSE(task.IsCompleted());
    // Result does not wait for an unfinished task but throws.
    EXPECT_THROW(task.Result(), core::InvalidOperationException);
    Steps(6);
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    // Leaf returns 7, Middle doubles it to 14 and Outer turns it into text.
    EXPECT_EQ(task.Result(), "14");
}

TEST_F(TaskBehaviour, ExceptionsPassUpThroughNestedTasks) {
    core::ScopedLogCapture capture;
    Task<std::string> task = Outer({}, true);
    Steps(6);
    ASSERT_TRUE(task.IsFaulted());
    try {
        (void)task.Result();
        FAIL() << "expected the leaf's exception";
    } catch (const core::ArgumentException& e) {
        EXPECT_STREQ(e.what(), "leaf failed");
    }
    // A failure nobody looked at is reported once its task is dropped, so the log is checked only
    // after this. Result has already marked this one as seen.
    task = {};
    EXPECT_EQ(capture->Count(core::LogLevel::Error), 0u) << "the inner failures were observed by their awaiters";
}

TEST_F(TaskBehaviour, CancellationPassesUpThroughNestedTasksAsCanceled) {
    reactive::LifetimeController controller;
    Task<std::string> task = Outer(controller.Lifetime(), false);
    Step();
    controller.Dispose();
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_THROW(task.Result(), core::OperationCanceledException);
}

// The cancellation reaches the co_await as an exception. Catching it and returning a text makes
// this task a success, not a cancelled one.
Task<std::string> CatchCancellation(reactive::Lifetime lifetime) {
    try {
        co_await Middle(lifetime, false);
    } catch (const core::OperationCanceledException&) {
        co_return "cancelled";
    }
    co_return "finished";
}

TEST_F(TaskBehaviour, AwaiterCanCatchCancellation) {
    reactive::LifetimeController controller;
    Task<std::string> task = CatchCancellation(controller.Lifetime());
    controller.Dispose();
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(task.Result(), "cancelled");
}

Task<> FailAfterAFrame() {
    co_await Yield();
    throw core::InvalidOperationException("nobody looked");
}

Task<> CancelAfterAFrame() {
    co_await Yield();
    throw core::OperationCanceledException();
}

TEST_F(TaskBehaviour, UnobservedFailureIsLoggedWhenDropped) {
    core::ScopedLogCapture capture;
    // Forget gives up the task while the coroutine still waits; it goes on and fails in the Step
    // below.
    FailAfterAFrame().Forget();
    CancelAfterAFrame().Forget();
    Task<> observed = FailAfterAFrame();
    Step();
    EXPECT_TRUE(capture->Contains(core::LogLevel::Error, "[Tasks] Unobserved task exception: nobody looked"));
    EXPECT_EQ(capture->Count(core::LogLevel::Error), 1u) << "cancellation is not reported";
    // Reading Exception counts as looking at the failure, so dropping the task afterwards adds no
    // second error.
    EXPECT_TRUE(observed.Exception() != nullptr);
    observed = {};
    EXPECT_EQ(capture->Count(core::LogLevel::Error), 1u);

    std::vector<std::exception_ptr> hooked;
    // The handler refers to the local hooked, so it must not stay installed after the test; the
    // fixture's TearDown resets it.
    SetUnobservedExceptionHandler([&](std::exception_ptr e) { hooked.push_back(e); });
    FailAfterAFrame().Forget();
    Step();
    EXPECT_EQ(hooked.size(), 1u);
}

}  // namespace
}  // namespace hm::tasks
