/*
 * Checks how WhenAll combines tasks that finish in different frames, fail or are cancelled. Small
 * coroutines wait a given number of frames and then return, throw or cancel, so the order of
 * finishing can be set apart from the order in the vector.
 */
#include "platform/tasks/WhenAll.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "tests/platform/tasks/TaskFixture.h"

#include <string>
#include <vector>

namespace hm::tasks {
namespace {

using WhenAllFixture = TaskFixture;

Task<int> After(int frames, int value) {
    co_await DelayFrames(frames);
    co_return value;
}

// Takes the message by value because the coroutine frame then owns it; a reference to the caller's
// temporary would dangle after the suspension.
Task<int> FailAfter(int frames, std::string message) {
    co_await DelayFrames(frames);
    throw core::ArgumentException(message);
}

Task<int> CancelAfter(int frames) {
    co_await DelayFrames(frames);
    throw core::OperationCanceledException();
}

TEST_F(WhenAllFixture, WhenAllWaitsForEveryTask) {
    std::vector<Task<int>> tasks;
    tasks.push_back(After(3, 1));
    tasks.push_back(After(1, 2));
    tasks.push_back(FromResult(3));
    Task<std::vector<int>> all = WhenAll(std::move(tasks));
    Steps(2);
    EXPECT_FALSE(all.IsCompleted());
    Step();
    ASSERT_TRUE(all.IsCompletedSuccessfully());
    // Results follow the input order, although the tasks finish in the order 3, 2, 1.
    EXPECT_EQ(all.Result(), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(WhenAll(std::vector<Task<>>{}).IsCompletedSuccessfully());
}

TEST_F(WhenAllFixture, WhenAllPrefersTheFirstFaultOverCancellation) {
    core::ScopedLogCapture capture;
    std::vector<Task<int>> tasks;
    tasks.push_back(CancelAfter(1));
    // This fault comes a frame after "third" and two after the cancellation, yet it wins because
    // it stands first among the faults in the vector.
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
    // Drops the task while the capture is still active, so an error logged on its release would be
    // counted.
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
