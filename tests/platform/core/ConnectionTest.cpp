// Subscriptions held as objects: `Signal::Connect` and the connections hooks hand out.
#include "platform/core/Connection.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Signal.h"

namespace hm::core {
namespace {

TEST(Connection, EndsItsSubscriptionWhenResetMovedOverOrDestroyedButNotWhenReleased) {
    Signal<int> signal;
    std::vector<int> seen;
    Connection kept;
    {
        Connection scoped = signal.Connect([&](int v) { seen.push_back(v); });
        Connection moved = signal.Connect([&](int v) { seen.push_back(10 * v); });
        kept = std::move(moved);
        EXPECT_FALSE(moved.Connected());
        signal.Invoke(1);
    }
    signal.Invoke(2);  // `scoped` is gone
    kept.Reset();
    EXPECT_FALSE(kept.Connected());
    signal.Invoke(3);
    Connection released = signal.Connect([&](int v) { seen.push_back(100 * v); });
    released.Release();
    released = signal.Connect([&](int v) { seen.push_back(-v); });  // the old one stays
    signal.Invoke(4);
    EXPECT_EQ(seen, (std::vector<int>{1, 10, 20, 400, -4}));
}

TEST(Connection, OutlivingItsSignalOrACopyOfItIsHarmless) {
    Connection connection;
    std::unique_ptr<Signal<>> copy;
    int calls = 0;
    {
        Signal<> signal;
        connection = signal.Connect([&] { ++calls; });
        copy = std::make_unique<Signal<>>(signal);  // takes the handler, not the connection
    }
    connection.Reset();  // the signal is gone: nothing to end
    copy->Invoke();
    EXPECT_EQ(calls, 1);
}

TEST(Connection, AHandlerMayEndItsOwnConnectionWhileItRuns) {
    Signal<> signal;
    Connection self;
    int calls = 0;
    self = signal.Connect([&] {
        ++calls;
        self.Reset();
    });
    signal.Invoke();
    signal.Invoke();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(signal.Empty());
}

}  // namespace
}  // namespace hm::core
