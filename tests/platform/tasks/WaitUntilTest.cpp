/*
 * Checks when a coroutine suspended on WaitUntil goes on, with predicates that read atoms, one
 * that reads a plain pointer and one that throws. A test starts the coroutine, changes what the
 * predicate sees and advances frames with Step or Steps, because a changed value is acted on in a
 * step and not inside SetValue. A predicate that is already true and a lifetime that ends both
 * take effect without a step.
 */
#include "platform/tasks/WaitUntil.h"

#include "platform/core/Exceptions.h"
#include "platform/reactive/Atom.h"
#include "tests/platform/tasks/TaskFixture.h"

#include <vector>

namespace hm::tasks {
namespace {

using WaitUntilFixture = TaskFixture;

struct Level {
    reactive::Atom<bool> completed{"levelCompleted", false};
    reactive::Atom<int> humans{"humansLeft", 3};
    std::vector<std::string> log;
};

// Keeps the raw pointer across the suspension, so the Level must outlive the task; the tests
// declare it first for that reason.
Task<> WaitForCompletion(Level* level, reactive::Lifetime lifetime) {
    level->log.push_back("waiting");
    co_await WaitUntil([level] { return level->completed.Value(); }, lifetime);
    level->log.push_back("resumed in frame " + std::to_string(Scheduler::Time().frameCount));
}

TEST_F(WaitUntilFixture, ResolvesInTheFramePredicateHoldsAfterTheChangingCode) {
    Level level;
    Task<> task = WaitForCompletion(&level, {});
    Steps(2);
    // The callback runs inside frame 3, ahead of that frame's resumption. Its log line follows
    // SetValue and still lands before "resumed", so SetValue does not resume the waiter itself.
    Step(1.0f, [&] {
        level.completed.SetValue(true);
        level.log.push_back("set in frame 3");
    });
    EXPECT_EQ(level.log, (std::vector<std::string>{"waiting", "set in frame 3", "resumed in frame 3"}));
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    // A finished wait must leave no observer behind on the atom.
    EXPECT_EQ(level.completed.ObserverCount(), 0u);
}

TEST_F(WaitUntilFixture, TruePredicateDoesNotSuspend) {
    Level level;
    level.completed.SetValue(true);
    Task<> task = WaitForCompletion(&level, {});
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(level.log.back(), "resumed in frame 0");
}

TEST_F(WaitUntilFixture, ChangesThatLeaveThePredicateFalseKeepWaiting) {
    Level level;
    auto noHumans = [&level] { return level.humans.Value() == 0; };
    // A coroutine lambda's captures live in the closure, not in the coroutine frame, so the
    // closure is a named local that outlasts the wait.
    auto waitForNoHumans = [&]() -> Task<> { co_await WaitUntil(noHumans); };
    Task<> task = waitForNoHumans();
    level.humans.SetValue(2);
    Step();
    EXPECT_FALSE(task.IsCompleted());
    level.humans.SetValue(0);
    Step();
    EXPECT_TRUE(task.IsCompletedSuccessfully());
}

TEST_F(WaitUntilFixture, EndedLifetimeCancels) {
    Level level;
    reactive::LifetimeController controller;
    Task<> task = WaitForCompletion(&level, controller.Lifetime());
    Step();
    // Cancels at once, with no step in between, and the later SetValue finds nobody to resume.
    controller.Dispose();
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_EQ(level.completed.ObserverCount(), 0u);
    level.completed.SetValue(true);
    Step();
    EXPECT_EQ(level.log, (std::vector<std::string>{"waiting"}));
}

TEST_F(WaitUntilFixture, PredicateWithoutReactiveReadsIsPolledEachRecompute) {
    int* navigator = nullptr;
    int target = 1;
    // Captures the pointer variable by reference, so the assignment after three idle frames is
    // seen. No atom is read, hence nothing could announce the change.
    auto waitForNavigator = [&]() -> Task<> { co_await WaitUntil([&navigator] { return navigator != nullptr; }); };
    Task<> task = waitForNavigator();
    Steps(3);
    EXPECT_FALSE(task.IsCompleted());
    navigator = &target;
    Step();
    EXPECT_TRUE(task.IsCompletedSuccessfully());
}

TEST_F(WaitUntilFixture, PredicateExceptionReachesTheAwaiter) {
    reactive::Atom<int> a("A", 0);
    auto waitForThrow = [&]() -> Task<> {
        co_await WaitUntil([&a] {
            // The first call sees 0 and suspends; the throw comes from a later evaluation, is
            // stored in the task and rethrown by Result().
            if (a.Value() == 1) throw core::FormatException("bad predicate");
            return false;
        });
    };
    Task<> task = waitForThrow();
    a.SetValue(1);
    Step();
    EXPECT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.Result(), core::FormatException);
}

}  // namespace
}  // namespace hm::tasks
