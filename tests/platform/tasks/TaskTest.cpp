#include "platform/tasks/Task.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/tasks/CompletionSource.h"
#include "platform/tasks/WhenAll.h"
#include "tests/platform/tasks/TaskFixture.h"

#include <string>
#include <vector>

namespace hm::tasks {
namespace {

using TaskBehaviour = TaskFixture;

Task<int> Leaf(reactive::Lifetime lifetime, bool fail) {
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
    EXPECT_THROW(task.Result(), core::InvalidOperationException);
    Steps(6);
    ASSERT_TRUE(task.IsCompletedSuccessfully());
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
    FailAfterAFrame().Forget();
    CancelAfterAFrame().Forget();
    Task<> observed = FailAfterAFrame();
    Step();
    EXPECT_TRUE(capture->Contains(core::LogLevel::Error, "[Tasks] Unobserved task exception: nobody looked"));
    EXPECT_EQ(capture->Count(core::LogLevel::Error), 1u) << "cancellation is not reported";
    EXPECT_TRUE(observed.Exception() != nullptr);
    observed = {};
    EXPECT_EQ(capture->Count(core::LogLevel::Error), 1u);

    std::vector<std::exception_ptr> hooked;
    SetUnobservedExceptionHandler([&](std::exception_ptr e) { hooked.push_back(e); });
    FailAfterAFrame().Forget();
    Step();
    EXPECT_EQ(hooked.size(), 1u);
}

Task<int> AwaitSource(CompletionSource<int> source, std::vector<int>& order, int id) {
    int value = co_await source.Task();
    order.push_back(id);
    co_return value + id;
}

TEST_F(TaskBehaviour, CompletionSourceWakesEveryWaiterInOrderAndKeepsTheFirstResult) {
    CompletionSource<int> source;
    std::vector<int> order;
    Task<int> first = AwaitSource(source, order, 1);
    Task<int> second = AwaitSource(source, order, 2);
    EXPECT_TRUE(source.TrySetResult(10));
    EXPECT_FALSE(source.TrySetResult(20));
    EXPECT_EQ(order, (std::vector<int>{1, 2})) << "resumed inside the completing call";
    EXPECT_EQ(first.Result(), 11);
    EXPECT_EQ(second.Result(), 12);
    try {
        source.SetResult(30);
        FAIL() << "expected InvalidOperationException";
    } catch (const core::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(),
                     "An attempt was made to transition a task to a final state when it had already completed.");
    }
    EXPECT_EQ(source.Task().Result(), 10);
}

TEST_F(TaskBehaviour, CompletionSourceFailureAndCancellation) {
    CompletionSource<int> failing, cancelled;
    std::vector<int> order;
    Task<int> a = AwaitSource(failing, order, 1);
    Task<int> b = AwaitSource(cancelled, order, 2);
    failing.SetException(std::make_exception_ptr(core::TimeoutException("too slow")));
    cancelled.SetCanceled();
    EXPECT_TRUE(a.IsFaulted());
    EXPECT_TRUE(b.IsCanceled());
    EXPECT_THROW(a.Result(), core::TimeoutException);
    EXPECT_TRUE(order.empty());
}

Task<> AwaitForever(Task<int> task, bool& unwound) {
    struct Guard {
        bool& flag;
        ~Guard() { flag = true; }
    } guard{unwound};
    co_await task;
}

TEST_F(TaskBehaviour, DroppedSourceReleasesItsWaiters) {
    bool unwound = false;
    Task<> waiter;
    {
        CompletionSource<int> source;
        waiter = AwaitForever(source.Task(), unwound);
    }
    EXPECT_TRUE(unwound);
    EXPECT_FALSE(waiter.IsCompleted());
}

Task<int> After(int frames, int value) {
    co_await DelayFrames(frames);
    co_return value;
}

Task<int> FailAfter(int frames, std::string message) {
    co_await DelayFrames(frames);
    throw core::ArgumentException(message);
}

Task<int> CancelAfter(int frames) {
    co_await DelayFrames(frames);
    throw core::OperationCanceledException();
}

TEST_F(TaskBehaviour, WhenAllWaitsForEveryTask) {
    std::vector<Task<int>> tasks;
    tasks.push_back(After(3, 1));
    tasks.push_back(After(1, 2));
    tasks.push_back(FromResult(3));
    Task<std::vector<int>> all = WhenAll(std::move(tasks));
    Steps(2);
    EXPECT_FALSE(all.IsCompleted());
    Step();
    ASSERT_TRUE(all.IsCompletedSuccessfully());
    EXPECT_EQ(all.Result(), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(WhenAll(std::vector<Task<>>{}).IsCompletedSuccessfully());
}

TEST_F(TaskBehaviour, WhenAllPrefersTheFirstFaultOverCancellation) {
    core::ScopedLogCapture capture;
    std::vector<Task<int>> tasks;
    tasks.push_back(CancelAfter(1));
    tasks.push_back(FailAfter(3, "second"));
    tasks.push_back(FailAfter(2, "third"));
    tasks.push_back(After(4, 4));
    Task<std::vector<int>> all = WhenAll(std::move(tasks));
    Steps(3);
    EXPECT_FALSE(all.IsCompleted()) << "waits for the last task";
    Step();
    ASSERT_TRUE(all.IsFaulted());
    try {
        (void)all.Result();
    } catch (const core::ArgumentException& e) {
        EXPECT_STREQ(e.what(), "second");
    }
    all = {};
    EXPECT_EQ(capture->Count(core::LogLevel::Error), 0u);

    std::vector<Task<int>> cancelled;
    cancelled.push_back(CancelAfter(1));
    cancelled.push_back(After(1, 1));
    Task<std::vector<int>> allCancelled = WhenAll(std::move(cancelled));
    Step();
    EXPECT_TRUE(allCancelled.IsCanceled());
}

}  // namespace
}  // namespace hm::tasks
