/*
 * Checks two helpers for callbacks that cross threads. A queue collects work posted from other
 * threads and runs it only when Drain is called, on the thread that calls it. A scripted answerer
 * runs a callback at once, keeps it until DeliverHeld, withholds it, or runs it on another thread.
 * The tests look at side effects before and after the releasing call, so they also show that
 * nothing ran early.
 */
#include "platform/sdk/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/core/Log.h"
#include "platform/sdk/ScriptedAnswers.h"

namespace hm::sdk {
namespace {

TEST(MainThreadQueue, RunsPostsFromOtherThreadsOnTheDrainingThreadInOrder) {
    MainThreadQueue queue;
    std::vector<int> ran;
    std::vector<std::thread::id> threads;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i)
            queue.Post([&, i] {
                ran.push_back(i);
                threads.push_back(std::this_thread::get_id());
            });
    });
    // Joining first makes the count of 3 certain.
    worker.join();
    EXPECT_EQ(queue.Count(), 3u);
    EXPECT_TRUE(ran.empty()) << "nothing runs before the main thread drains";
    EXPECT_EQ(queue.Drain(), 3u);
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
    for (auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST(MainThreadQueue, WorkPostedWhileDrainingWaitsAndAFailureDoesNotStopTheRest) {
    MainThreadQueue queue;
    int later = 0, after = 0;
    // The outer post runs in the first drain and adds a fourth item, which that drain leaves
    // alone: it returns 3, counting the one that throws, and the next returns 1.
    queue.Post([&] { queue.Post([&] { ++later; }); });
    queue.Post([] { throw std::runtime_error("boom"); });
    queue.Post([&] { ++after; });
    core::ScopedLogCapture capture;
    EXPECT_EQ(queue.Drain(), 3u);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(capture->Count(core::LogLevel::Error), 1u);
    EXPECT_EQ(queue.Drain(), 1u);
    EXPECT_EQ(later, 1);
}

TEST(ScriptedAnswers, EachModeAnswersAsScripted) {
    ScriptedAnswers answers;
    int immediate = 0, held = 0, never = 0;
    std::thread::id otherThread;
    answers.Answer(AnswerMode::Immediate, [&] { ++immediate; });
    answers.Answer(AnswerMode::Held, [&] { ++held; });
    answers.Answer(AnswerMode::Never, [&] { ++never; });
    answers.Answer(AnswerMode::OtherThread, [&] { otherThread = std::this_thread::get_id(); });
    EXPECT_EQ(immediate, 1);
    EXPECT_EQ(held, 0);
    EXPECT_EQ(answers.HeldCount(), 1u);
    // otherThread is written by the answering thread, so it may be read only after this join. A
    // default id would mean that the callback never ran.
    answers.JoinThreads();
    EXPECT_NE(otherThread, std::thread::id{});
    EXPECT_NE(otherThread, std::this_thread::get_id());
    EXPECT_EQ(answers.DeliverHeld(), 1);
    EXPECT_EQ(held, 1);
    EXPECT_EQ(never, 0);
}

}  // namespace
}  // namespace hm::sdk
