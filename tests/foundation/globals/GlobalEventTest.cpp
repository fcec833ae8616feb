/*
 * Checks how global events carry payloads from the frame that raises them to their subscribers.
 * NextFrame queues a payload; one frame end turns the queue into a readable batch, and the
 * following frame end delivers that batch and clears it. GlobalsUpdater keeps the lists of waiting
 * events for the whole process, and EndFrame drives it by hand, so the number of EndFrame calls
 * decides what a test sees.
 */
#include <gtest/gtest.h>

#include "foundation/globals/GlobalEvents.h"
#include "platform/core/Log.h"

namespace Skerrow::Globals {
namespace {

struct Args {
    int value;
    bool operator==(const Args&) const = default;
};
class ScoreEvent : public NextFrameEvent<Args> {
public:
    ScoreEvent() : NextFrameEvent<Args>("ScoreEvent") {}
};

struct Events : ::testing::Test {
    // The updater is static and the events are locals of each test, so its lists are emptied on
    // both sides of a test to keep them from naming events that are gone.
    void SetUp() override { GlobalsUpdater::Reset(); }
    void TearDown() override { GlobalsUpdater::Reset(); }
    static void EndFrame() { GlobalsUpdater::ProcessFrameEnd(); }
    // Reduces a batch to its numbers, keeping the order, so it can be compared with a plain list.
    static std::vector<int> Values(const std::vector<Args>& batch) {
        std::vector<int> v;
        for (const auto& a : batch) v.push_back(a.value);
        return v;
    }
};

TEST_F(Events, NextFramePayloadsFormOneBatchVisibleAllNextFrameAndDeliveredAtItsEnd) {
    ScoreEvent event;
    std::vector<std::vector<int>> calls;
    event.Subscribe([&](const std::vector<Args>& batch) { calls.push_back(Values(batch)); });

    event.NextFrame({1});
    event.NextFrame({2});
    event.NextFrame({3});
    EXPECT_FALSE(event.IsPublished()) << "frame N: nothing visible yet";
    EndFrame();
    // Frame N + 1: every system, whatever its order, sees the batch.
    ASSERT_TRUE(event.IsPublished());
    EXPECT_EQ(Values(event.BatchedChanges()), (std::vector<int>{1, 2, 3}));
    event.NextFrame({4});  // raised while the batch is live: forms the batch of N + 2
    // The queue and the live batch are separate: raising 4 does not change what readers see in
    // this frame.
    EXPECT_EQ(Values(event.BatchedChanges()), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(calls.empty());
    EndFrame();
    EXPECT_EQ(calls, (std::vector<std::vector<int>>{{1, 2, 3}}));
    // Frame N + 2.
    EXPECT_EQ(Values(event.BatchedChanges()), (std::vector<int>{4}));
    EndFrame();
    EXPECT_EQ(calls.back(), (std::vector<int>{4}));
    EXPECT_FALSE(event.IsPublished());
    EndFrame();
    EXPECT_EQ(calls.size(), 2u) << "nothing more without new payloads";
}

TEST_F(Events, PublishIsVisibleAtOnceAndJoinsTheLiveBatch) {
    ScoreEvent event;
    // Publish is called through the base type because NextFrameEvent has its own Publish, which
    // throws. The call below reaches the base's version.
    BaseGlobalEvent<Args>& base = event;
    std::vector<std::vector<int>> calls;
    event.Subscribe([&](const std::vector<Args>& batch) { calls.push_back(Values(batch)); });
    event.NextFrame({1});
    EndFrame();
    base.Publish({2});
    EXPECT_EQ(Values(event.BatchedChanges()), (std::vector<int>{1, 2}));
    // The queued 1 and the published 2 arrive in one call, not two.
    EndFrame();
    EXPECT_EQ(calls, (std::vector<std::vector<int>>{{1, 2}}));
}

TEST_F(Events, RaisedFromAFrameEndCallbackLandsOneOrTwoFramesLater) {
    ScoreEvent first, second, trigger;
    // `trigger` waits before `first` in the pass; `second` does not wait at all.
    second.NextFrame({0});
    EndFrame();  // second's batch is live, so second waits in the list before trigger
    trigger.NextFrame({0});
    first.NextFrame({0});
    EndFrame();  // frame end of frame 1 moves trigger's and first's payloads into batches
    // Subscribing now is early enough although trigger's batch already exists, because subscribers
    // are called at the next frame end.
    trigger.Subscribe([&](const std::vector<Args>&) {
        first.NextFrame({7});   // still waiting in this pass: becomes its batch in this pass
        second.NextFrame({8});  // not waiting in this pass: its batch forms one pass later
    });
    // In this pass trigger delivers its 0 and the callback queues 7 and 8. Then comes first, which
    // finishes its own batch of 0 and takes 7 as the new one. The 8 waits for the next pass.
    EndFrame();
    EXPECT_TRUE(first.IsPublished());
    EXPECT_EQ(Values(first.BatchedChanges()), (std::vector<int>{7}));
    EXPECT_FALSE(second.IsPublished());
    EndFrame();
    EXPECT_EQ(Values(second.BatchedChanges()), (std::vector<int>{8}));
}

TEST_F(Events, WrongRaiseKindsFailWithTheirMessages) {
    ScoreEvent event;
    try {
        event.Publish({1});
        FAIL();
    } catch (const hm::core::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "Publish() on NextFrameEvent not supported");
    }
    PublishEvent<int> publishOnly("p");
    try {
        publishOnly.NextFrame(1);
        FAIL();
    } catch (const hm::core::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "NextFrame() on PublishEvent not supported");
    }
    // The exception comes before anything is queued, so neither the event nor the updater keeps a
    // trace of the refused call.
    EXPECT_FALSE(event.IsScheduled());
    EXPECT_TRUE(GlobalsUpdater::DispatchedEvents().empty()) << "a refused raise registers nothing";
}

TEST_F(Events, AGlobalEventCarriesMinusOne) {
    GlobalEvent event("tick");
    // A GlobalEvent has no payload of its own, so each raise adds a -1. Two raises stay two
    // entries and are not merged.
    event.NextFrame();
    event.NextFrame();
    EndFrame();
    EXPECT_EQ(event.BatchedChanges(), (std::vector<int>{-1, -1}));
}

TEST_F(Events, AnEventWithoutSubscribersStillMovesAndEmptiesItsBatch) {
    ScoreEvent event;
    event.NextFrame({1});
    EndFrame();
    EXPECT_TRUE(event.IsPublished());
    // The second frame end would deliver the batch. With nobody to call it still clears it, so old
    // payloads do not stay visible.
    EndFrame();
    EXPECT_FALSE(event.IsPublished());
    EXPECT_TRUE(event.BatchedChanges().empty());
}

TEST_F(Events, AThrowingSubscriberStopsNeitherTheOthersNorLaterListeners) {
    hm::core::ScopedLogCapture log;
    ScoreEvent a, b;
    int aCalls = 0, bCalls = 0;
    // Subscribed before the counting one, so its exception would stop that one if the calls were
    // not guarded separately.
    a.Subscribe([&](const std::vector<Args>&) { throw std::runtime_error("subscriber broke"); });
    a.Subscribe([&](const std::vector<Args>&) { ++aCalls; });
    b.Subscribe([&](const std::vector<Args>&) { ++bCalls; });
    a.NextFrame({1});
    b.NextFrame({2});
    EndFrame();
    // The first frame end forms both batches and this one delivers them. The exception is caught
    // and logged, then a's second subscriber and b are still served.
    EndFrame();
    EXPECT_EQ(aCalls, 1);
    EXPECT_EQ(bCalls, 1);
    EXPECT_TRUE(log.Sink().Contains(hm::core::LogLevel::Error, "[Globals] subscriber broke"));
    EXPECT_FALSE(a.IsPublished());
    // Delivery is finished in spite of the exception: no event stays in the list to be delivered
    // again.
    EXPECT_TRUE(GlobalsUpdater::ExecutingEvents().empty());
    EndFrame();
    EXPECT_EQ(aCalls, 1) << "delivered exactly once";
}

TEST_F(Events, DisposedSubscriptionsAreNotCalled) {
    ScoreEvent event;
    int calls = 0;
    auto subscription = event.Subscribe([&](const std::vector<Args>&) { ++calls; });
    subscription.Dispose();
    // A second Dispose does nothing, so an owner need not remember whether it already ended the
    // subscription.
    subscription.Dispose();
    event.NextFrame({1});
    EndFrame();
    EndFrame();
    EXPECT_EQ(calls, 0);
}

TEST_F(Events, ALifetimeSubscriptionEndsWithItsLifetime) {
    ScoreEvent event;
    int calls = 0;
    {
        // Leaving this block destroys the controller, which ends its lifetime and with it the
        // subscription; no Dispose call is needed.
        hm::reactive::LifetimeController screen;
        event.Subscribe(screen.Lifetime(), [&](const std::vector<Args>&) { ++calls; });
        event.NextFrame({1});
        EndFrame();
        EndFrame();
        EXPECT_EQ(calls, 1);
    }
    // Raised after the lifetime ended: the batch goes through both frame ends as usual, but the
    // counter stays at 1.
    event.NextFrame({2});
    EndFrame();
    EndFrame();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(event.SubscriberCount(), 0u);
}

}  // namespace
}  // namespace Skerrow::Globals
