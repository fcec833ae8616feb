/*
 * Checks an event type that keeps handlers in subscription order and calls them synchronously,
 * with a token to remove each one. Much of the work is in re-entrancy: handlers here subscribe,
 * unsubscribe, clear, call again, copy or destroy the signal while it is running. Failures either
 * pass through to the caller or are logged one by one, depending on which invoke is used. Most
 * tests record calls in a list and compare the exact order.
 */
#include "platform/core/Signal.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace hm::core {
namespace {

TEST(Signal, CallsHandlersInSubscriptionOrderUntilUnsubscribed) {
    Signal<int> signal;
    std::vector<std::string> calls;
    signal.Subscribe([&](int v) { calls.push_back("a" + std::to_string(v)); });
    const SignalToken b = signal.Subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); });
    signal.Subscribe([&](int v) { calls.push_back("c" + std::to_string(v)); });
    EXPECT_NE(b, SignalToken{0});  // 0 is free for "not subscribed"

    signal.Invoke(1);
    EXPECT_TRUE(signal.Unsubscribe(b));
    // Removing the same token twice, or removing token 0, returns false and disturbs nothing, so
    // callers need not track whether they are still subscribed.
    EXPECT_FALSE(signal.Unsubscribe(b));
    EXPECT_FALSE(signal.Unsubscribe(SignalToken{0}));
    signal.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "c1", "a2", "c2"}));
    EXPECT_EQ(signal.Count(), 2u);
    signal.Clear();
    EXPECT_TRUE(signal.Empty());
}

TEST(Signal, InvokeLetsAnExceptionThroughAndStaysUsable) {
    Signal<> signal;
    std::vector<std::string> calls;
    signal.Subscribe([&] { calls.push_back("first"); });
    const SignalToken thrower = signal.Subscribe([] { throw std::runtime_error("boom"); });
    signal.Subscribe([&] { calls.push_back("last"); });

    // The exception ends the call at the second handler, so "last" is not reached this time.
    EXPECT_THROW(signal.Invoke(), std::runtime_error);
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    // The unwound call must not leave the signal thinking it is still running.
    EXPECT_TRUE(signal.Unsubscribe(thrower));
    // With the thrower gone, both remaining handlers run, which adds "first" and "last" to the
    // single earlier entry.
    signal.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "first", "last"}));
}

TEST(Signal, InvokeIsolatedLogsEachFailureAndRunsTheRest) {
    ScopedLogCapture capture;
    Signal<> signal;
    int ran = 0;
    signal.Subscribe([] { throw std::runtime_error("one"); });
    signal.Subscribe([&] { ++ran; });
    signal.Subscribe([] { throw std::runtime_error("two"); });
    // The return value counts failed handlers, not those that ran. The working handler sits
    // between two failing ones to show that neither stops the rest.
    EXPECT_EQ(signal.InvokeIsolated("Tag"), 2);
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(capture.Sink().Contains(LogLevel::Error, "[Tag] one"));
    EXPECT_TRUE(capture.Sink().Contains(LogLevel::Error, "[Tag] two"));
}

// What a handler changes during a call, and what the rest of that call and the next call see.
TEST(Signal, ChangesMadeDuringACall) {
    struct Case {
        const char* name;
        // Run by the first handler; `tokens` holds the tokens of the handlers "a", "b", "c".
        std::function<void(Signal<>&, std::vector<SignalToken>&, std::vector<std::string>&)> change;
        // The calls recorded over both invokes, joined. With "clear stops the call", the first
        // invoke records "a" and the second finds no handlers.
        std::vector<std::string> expected;  // two calls
    };
    // The rule behind the rows: a removal takes effect at once, even for handlers still waiting in
    // this call, whereas an addition waits for the next call.
    const std::vector<Case> cases = {
        {"subscribed runs from the next call",
         [](Signal<>& s, auto&, auto& calls) { s.Subscribe([&calls] { calls.push_back("new"); }); },
         {"a", "b", "c", "a", "b", "c", "new"}},
        {"a later handler removed is not run in this call",
         [](Signal<>& s, auto& tokens, auto&) { s.Unsubscribe(tokens[2]); },
         {"a", "b", "a", "b"}},
        {"the running handler removes itself",
         [](Signal<>& s, auto& tokens, auto&) { s.Unsubscribe(tokens[0]); },
         {"a", "b", "c", "b", "c"}},
        {"clear stops the call",
         [](Signal<>& s, auto&, auto&) { s.Clear(); },
         {"a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Signal<> signal;
        std::vector<SignalToken> tokens;
        std::vector<std::string> calls;
        bool changed = false;
        tokens.push_back(signal.Subscribe([&] {
            calls.push_back("a");
            // The flag is set before the change runs, so the change happens in the first call only
            // and the second shows its lasting effect.
            if (!std::exchange(changed, true)) c.change(signal, tokens, calls);
        }));
        // These tokens are added after the first handler is subscribed but before any invoke, so
        // the vector is complete when `change` reads index 2.
        tokens.push_back(signal.Subscribe([&] { calls.push_back("b"); }));
        tokens.push_back(signal.Subscribe([&] { calls.push_back("c"); }));
        signal.Invoke();
        signal.Invoke();
        EXPECT_EQ(calls, c.expected);
    }
}

TEST(Signal, NestedCallRunsEveryHandlerAgain) {
    Signal<int> signal;
    std::vector<int> calls;
    signal.Subscribe([&](int depth) {
        // The tens digit is the depth and the units digit is the handler. At depth 0 the first
        // handler records 1 and calls again, which records 11 and 12; only then does the outer
        // call go on to 2.
        calls.push_back(depth * 10 + 1);
        if (depth == 0) signal.Invoke(1);
    });
    signal.Subscribe([&](int depth) { calls.push_back(depth * 10 + 2); });
    signal.Invoke(0);
    EXPECT_EQ(calls, (std::vector<int>{1, 11, 12, 2}));
}

// A button whose click closes its view destroys the signal from inside its own call.
TEST(Signal, AHandlerMayDestroyTheSignal) {
    for (const bool nested : {false, true}) {
        SCOPED_TRACE(nested ? "from a nested call" : "from the outer call");
        auto owner = std::make_unique<Signal<int>>();
        std::vector<std::string> calls;
        // `name` is captured by value, so its storage belongs to the handler. Reading it after the
        // signal is destroyed shows that the running handler outlives its signal.
        owner->Subscribe([&, name = std::string("closer")](int depth) {
            if (nested && depth == 0) {
                // The inner call arrives with depth 1 and destroys the signal. Control then
                // returns to this handler, which is still running for a signal that no longer
                // exists.
                owner->Invoke(1);
                calls.push_back("outer after nested");
                return;
            }
            owner.reset();
            calls.push_back(name);  // the running handler's captures are still alive
        });
        owner->Subscribe([&](int) { calls.push_back("after"); });
        owner->Invoke(0);
        EXPECT_EQ(owner, nullptr);
        // "after" appears in neither list: destroying the signal stops the inner call and the
        // outer one alike.
        EXPECT_EQ(calls, nested ? (std::vector<std::string>{"closer", "outer after nested"})
                                : (std::vector<std::string>{"closer"}));
    }
}

TEST(Signal, CopyTakesTheHandlersButNotTheRunningCall) {
    Signal<> signal;
    int ran = 0;
    std::unique_ptr<Signal<>> copy;
    signal.Subscribe([&] {
        ++ran;
        // The copied handler refers to the same `ran` and `copy`. This check keeps the later call
        // on the copy from replacing the very signal that is running.
        if (!copy) copy = std::make_unique<Signal<>>(signal);
    });
    signal.Invoke();
    copy->Invoke();  // a copy made mid-call is idle
    // One run comes from the original and one from the copy, which holds the single handler.
    EXPECT_EQ(ran, 2);
    EXPECT_EQ(copy->Count(), 1u);
}

}  // namespace
}  // namespace hm::core
