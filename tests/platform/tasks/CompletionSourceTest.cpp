/*
 * Checks tasks whose outcome is set from outside, through a completion source. Waiting coroutines
 * resume inside the call that sets the outcome, so the tests can check it right afterwards without
 * stepping a frame. The first result stays, and a source that goes away without completing takes
 * its waiting coroutines with it.
 */
#include "platform/tasks/CompletionSource.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "tests/platform/tasks/TaskFixture.h"

#include <string>
#include <vector>

namespace hm::tasks {
namespace {

using CompletionSourceFixture = TaskFixture;

Task<int> AwaitSource(CompletionSource<int> source, std::vector<int>& order, int id) {
    int value = co_await source.Task();
    order.push_back(id);
    co_return value + id;
}

TEST_F(CompletionSourceFixture, CompletionSourceWakesEveryWaiterInOrderAndKeepsTheFirstResult) {
    CompletionSource<int> source;
    std::vector<int> order;
    Task<int> first = AwaitSource(source, order, 1);
    Task<int> second = AwaitSource(source, order, 2);
    EXPECT_TRUE(source.TrySetResult(10));
    EXPECT_FALSE(source.TrySetResult(20));
    EXPECT_EQ(order, (std::vector<int>{1, 2})) << "resumed inside the completing call";
    // Each waiter adds its id to the same 10, giving 11 and 12; the refused 20 would have given 21
    // and 22.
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

TEST_F(CompletionSourceFixture, CompletionSourceFailureAndCancellation) {
    CompletionSource<int> failing, cancelled;
    std::vector<int> order;
    Task<int> a = AwaitSource(failing, order, 1);
    Task<int> b = AwaitSource(cancelled, order, 2);
    failing.SetException(std::make_exception_ptr(core::TimeoutException("too slow")));
    cancelled.SetCanceled();
    EXPECT_TRUE(a.IsFaulted());
    EXPECT_TRUE(b.IsCanceled());
    EXPECT_THROW(a.Result(), core::TimeoutException);
    // The co_await in AwaitSource throws for a failure and for a cancellation, so neither
    // coroutine reaches its push_back.
    EXPECT_TRUE(order.empty());
}

// Takes the task and not the source, so that the test's source is the only one and its end leaves
// nobody to complete the task.
Task<> AwaitForever(Task<int> task, bool& unwound) {
    struct Guard {
        bool& flag;
        ~Guard() { flag = true; }
    } guard{unwound};
    co_await task;
}

TEST_F(CompletionSourceFixture, DroppedSourceReleasesItsWaiters) {
    bool unwound = false;
    Task<> waiter;
    {
        CompletionSource<int> source;
        waiter = AwaitForever(source.Task(), unwound);
    }
    EXPECT_TRUE(unwound);
    EXPECT_FALSE(waiter.IsCompleted());
}

}  // namespace
}  // namespace hm::tasks
