/*
 * Checks when waiting coroutines resume. A coroutine runs inside its call up to the first wait;
 * after that the scheduler update in each Step resumes those whose frames or time have come.
 * Ending a lifetime or resetting the scheduler acts at once, without a frame. Work posted to the
 * main thread queue also runs in the update.
 */
#include "platform/tasks/Scheduler.h"

#include "platform/core/Exceptions.h"
#include "tests/platform/tasks/TaskFixture.h"

#include <thread>
#include <vector>

namespace hm::tasks {
namespace {

using SchedulerFixture = TaskFixture;

Task<> RecordFrames(std::vector<std::int64_t>& resumed) {
    co_await Yield();
    resumed.push_back(Scheduler::Time().frameCount);
    co_await Yield();
    resumed.push_back(Scheduler::Time().frameCount);
    co_await DelayFrames(3);
    resumed.push_back(Scheduler::Time().frameCount);
    co_await DelayFrames(0);
    resumed.push_back(Scheduler::Time().frameCount);
}

TEST_F(SchedulerFixture, YieldAndFrameCountsResumeAtLaterUpdates) {
    std::vector<std::int64_t> resumed;
    Task<> task = RecordFrames(resumed);
    EXPECT_TRUE(resumed.empty());
    // The two yields end in frames 1 and 2, and the 3 frames after that are 3, 4 and 5.
    // DelayFrames(0) goes on within frame 5, so 5 is recorded twice and the sixth step adds
    // nothing.
    Steps(6);
    // A wait begun during an Update counts from the next one.
    EXPECT_EQ(resumed, (std::vector<std::int64_t>{1, 2, 5, 5}));
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(Scheduler::PendingCount(), 0u);
}

Task<> WaitFor(double seconds, bool realtime, std::int64_t& doneFrame) {
    if (realtime) {
        co_await DelayRealtime(seconds);
    } else {
        co_await Delay(seconds);
    }
    doneFrame = Scheduler::Time().frameCount;
}

TEST_F(SchedulerFixture, ScaledDelaysFreezeAtTimeScaleZeroAndRealOnesDoNot) {
    std::int64_t scaledDone = 0, realDone = 0;
    Task<> scaled = WaitFor(0.5, false, scaledDone);
    Task<> real = WaitFor(0.5, true, realDone);
    Steps(60, 0.0f);
    EXPECT_EQ(realDone, 30) << "30 frames of 1/60 s";
    EXPECT_EQ(scaledDone, 0) << "no scaled time passed";
    // The 60 frozen frames count for nothing, so the scaled delay still needs 30: after 29 it
    // waits, and the next one ends it at frame 60 + 30 = 90.
    Steps(29);
    EXPECT_EQ(scaledDone, 0);
    Step();
    EXPECT_EQ(scaledDone, 90);
    // Begun after frame 90. At half speed a frame adds 1/120 s, so 0.5 s takes 60 frames and ends
    // at 150.
    Task<> slow = WaitFor(0.5, false, scaledDone);
    Steps(60, 0.5f);
    EXPECT_EQ(scaledDone, 150) << "half speed takes twice the frames";
}

TEST_F(SchedulerFixture, ZeroDelayStillWaitsOneFrame) {
    std::int64_t done = -1;
    Task<> task = WaitFor(0, false, done);
    EXPECT_EQ(done, -1);
    Step();
    EXPECT_EQ(done, 1);
}

Task<int> GuardedDelay(reactive::Lifetime lifetime, bool& unwound) {
    // The destructor runs whether the coroutine is resumed by a cancellation or destroyed while it
    // waits, so the flag shows in both cases that its locals were released.
    struct Guard {
        bool& flag;
        ~Guard() { flag = true; }
    } guard{unwound};
    co_await Delay(10, lifetime);
    co_return 1;
}

TEST_F(SchedulerFixture, EndedLifetimeCancelsAtOnceWithADistinctOutcome) {
    reactive::LifetimeController controller;
    bool unwound = false;
    Task<int> task = GuardedDelay(controller.Lifetime(), unwound);
    Step();
    controller.Dispose();
    EXPECT_TRUE(unwound) << "resumed inside Dispose";
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_FALSE(task.IsFaulted());
    EXPECT_THROW(task.Result(), core::OperationCanceledException);
    EXPECT_EQ(Scheduler::PendingCount(), 0u);

    bool unwoundEarly = false;
    Task<int> late = GuardedDelay(controller.Lifetime(), unwoundEarly);
    EXPECT_TRUE(late.IsCanceled()) << "an ended lifetime cancels without waiting";
}

TEST_F(SchedulerFixture, ResetDestroysWaitingCoroutines) {
    bool unwound = false;
    // No controller stands behind the empty lifetime, so only the reset can end this wait.
    Task<int> task = GuardedDelay({}, unwound);
    EXPECT_EQ(Scheduler::PendingCount(), 1u);
    Scheduler::ResetForTests();
    EXPECT_TRUE(unwound);
    EXPECT_FALSE(task.IsCompleted());
}

TEST_F(SchedulerFixture, MainThreadQueueRunsPostedWorkAtTheNextUpdate) {
    std::vector<int> ran;
    std::thread worker([] {
        for (int i = 0; i < 100; ++i) Scheduler::MainThread().Post([i] { (void)i; });
    });
    worker.join();
    Scheduler::MainThread().Post([&] {
        ran.push_back(1);
        Scheduler::MainThread().Post([&] { ran.push_back(2); });
    });
    // 100 posts from the worker and one from this thread; the nested post does not exist until the
    // outer one runs.
    EXPECT_EQ(Scheduler::MainThread().Count(), 101u);
    Step();
    EXPECT_EQ(ran, (std::vector<int>{1})) << "work posted while draining waits a frame";
    Step();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_EQ(Scheduler::MainThread().Count(), 0u);
}

}  // namespace
}  // namespace hm::tasks
