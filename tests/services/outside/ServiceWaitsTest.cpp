// Waiting for outside services: answers from any thread land on the main thread, and a wait
// with a limit ends when the limit passes.
#include <gtest/gtest.h>

#include <thread>

#include "platform/tasks/CompletionSource.h"
#include "services/outside/ServiceWaits.h"
#include "tests/services/support/Frames.h"

namespace Brindlewick::Modules {
namespace {

using hm::tasks::Task;

TEST(ServiceWaits, AnswerFromAnotherThreadCompletesOnTheMainThreadAtTheNextFrame) {
    hm::test::Frames frames;
    auto answer = OnMainThread<int>();
    // The thread takes its own copy of the setter, while the task stays with the main thread.
    std::thread other([setter = answer.setter] {
        setter(7);
        setter(8);
    });
    // Joining first makes it certain that both answers have been given, so the incomplete task
    // below shows that completion waits for a frame and not for the other thread.
    other.join();
    EXPECT_FALSE(answer.task.IsCompleted());
    frames.Step();
    ASSERT_TRUE(answer.task.IsCompleted());
    // The first answer wins: the later 8 is dropped and raises no error.
    EXPECT_EQ(answer.task.Result(), 7);
}

TEST(ServiceWaits, CompletesWithinEndsWithTheAnswerOrTheLimit) {
    hm::test::Frames frames;
    hm::tasks::CompletionSource<> late, never;
    Task<bool> answered = CompletesWithin(late.Task(), 1.0);
    Task<bool> timedOut = CompletesWithin(never.Task(), 1.0);

    // Half a second is inside the one-second limit, so the first wait ends with true while the
    // second goes on.
    frames.Run(0.5);
    late.SetResult();
    ASSERT_TRUE(answered.IsCompleted());
    EXPECT_TRUE(answered.Result());
    EXPECT_FALSE(timedOut.IsCompleted());

    // The total is now 0.95 seconds, just short of the limit; the next 0.1 brings it to 1.05 and
    // past it.
    frames.Run(0.45);
    EXPECT_FALSE(timedOut.IsCompleted());
    frames.Run(0.1);
    ASSERT_TRUE(timedOut.IsCompleted());
    EXPECT_FALSE(timedOut.Result());
    EXPECT_EQ(hm::tasks::Scheduler::PendingCount(), 0u) << "the answered wait's timer is gone";

    hm::tasks::CompletionSource<int> done;
    done.SetResult(3);
    // A task that is already done counts as answered even with a limit of zero, and no frame is
    // needed.
    Task<bool> already = CompletesWithin(done.Task(), 0.0);
    EXPECT_TRUE(already.IsCompleted() && already.Result());
}

}  // namespace
}  // namespace Brindlewick::Modules
