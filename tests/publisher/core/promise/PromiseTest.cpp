/*
 * Pins down the rules of the two promise types. A Once is completed a single time with a value; a
 * BinOnce is completed with a true or a false outcome, each with its own value type. Subscribers
 * added earlier run inside the completing call, in order, and those added later run inside the
 * subscribing call. Bind and MapTrue build on this by completing one promise from another's
 * outcome, so everything here happens synchronously, with no engine or frame involved.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "publisher/core/promise/BinOnce.h"
#include "publisher/core/promise/Once.h"

namespace Quenmark {
namespace {

struct RequestError {
    std::string message;
};

TEST(Once, CompletesOnceAndRunsWaitersInOrderThenLateOnesAtOnce) {
    auto once = std::make_shared<Once<int>>();
    std::vector<std::string> calls;
    // OnComplete returns the promise, which allows chaining, and takes actions with or without the
    // value; both kinds share one queue.
    once->OnComplete([&](const int& value) { calls.push_back("first " + std::to_string(value)); }).OnComplete([&] {
        calls.push_back("second");
    });
    EXPECT_FALSE(once->IsComplete());
    EXPECT_TRUE(calls.empty());

    once->Complete(4);
    // The second value is dropped without an exception, so Result stays 4 and no waiter runs
    // twice.
    once->Complete(5);  // ignored
    EXPECT_TRUE(once->IsComplete());
    EXPECT_EQ(once->Result(), 4);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 4", "second"}));

    once->OnComplete([&](const int& value) { calls.push_back("late " + std::to_string(value)); });
    EXPECT_EQ(calls.back(), "late 4");
    EXPECT_EQ(calls.size(), 3u);
    // Nothing is checked afterwards: the point is that neither storing nor running an empty action
    // throws on a completed promise.
    once->OnComplete(Once<int>::ResultAction{});  // an empty action is ignored
}

TEST(Once, AnActionAddedWhileTheActionsRunRunsAtOnce) {
    auto once = std::make_shared<Once<>>();
    std::vector<std::string> calls;
    once->OnComplete([&] {
        calls.push_back("outer");
        // The promise already counts as complete while its actions run, so this one runs inside
        // the call and lands ahead of "after", which was subscribed earlier. Had it been queued,
        // the order would be outer, after, inner.
        once->OnComplete([&] { calls.push_back("inner"); });
    });
    once->OnComplete([&] { calls.push_back("after"); });
    once->Complete({});
    EXPECT_EQ(calls, (std::vector<std::string>{"outer", "inner", "after"}));
}

TEST(Once, AThrowingActionStopsTheRestAndReachesTheCompleter) {
    auto once = std::make_shared<Once<int>>();
    bool later = false;
    once->OnComplete([] { throw std::runtime_error("subscriber broke"); });
    once->OnComplete([&] { later = true; });
    // The exception passes through Complete to whoever completed the promise. The result is set
    // before the actions run, so the promise stays complete, but the remaining waiter is not
    // called.
    EXPECT_THROW(once->Complete(1), std::runtime_error);
    EXPECT_TRUE(once->IsComplete());
    EXPECT_FALSE(later);
}

TEST(Once, BindCompletesWithTheOtherPromisesResult) {
    auto source = std::make_shared<Once<std::string>>();
    auto bound = std::make_shared<Once<std::string>>();
    // Binding subscribes to the source, so the bound promise stays pending until the source
    // completes.
    bound->Bind(*source);
    EXPECT_FALSE(bound->IsComplete());
    source->Complete("reply");
    EXPECT_EQ(bound->Result(), "reply");

    auto late = std::make_shared<Once<std::string>>();
    late->Bind(*source);  // already complete: at once
    EXPECT_EQ(late->Result(), "reply");
}

TEST(BinOnce, SubscribersRunForTheirOutcomeInSubscriptionOrder) {
    auto promise = std::make_shared<BinOnce<int, RequestError>>();
    std::vector<std::string> calls;
    promise->OnTrue([&](const int& v) { calls.push_back("true a " + std::to_string(v)); })
        .OnFalse([&](const RequestError&) { calls.push_back("false"); })
        .OnTrue([&](const int& v) { calls.push_back("true b " + std::to_string(v)); });
    // False() is also false while the promise is pending, so it does not mean success by itself;
    // IsComplete() tells the two apart.
    EXPECT_FALSE(promise->False());

    promise->CompleteTrue(4);
    promise->CompleteFalse({"too late"});  // a second completion is ignored
    EXPECT_FALSE(promise->False());
    EXPECT_EQ(calls, (std::vector<std::string>{"true a 4", "true b 4"}));

    // OnFalse after a true outcome never runs, now or later.
    promise->OnFalse([&](const RequestError&) { calls.push_back("late false"); });
    EXPECT_EQ(calls.size(), 2u);
}

TEST(BinOnce, AFalseOutcomeCarriesItsValueAndSkipsTrueSubscribers) {
    auto promise = std::make_shared<BinOnce<int, RequestError>>();
    std::string error;
    bool trueRan = false;
    promise->OnTrue([&] { trueRan = true; });
    promise->OnFalse([&](const RequestError& e) { error = e.message; });
    promise->CompleteFalse({"refused"});
    EXPECT_TRUE(promise->False());
    EXPECT_EQ(error, "refused");
    EXPECT_FALSE(trueRan);
}

// A BinResult carries its true or false flag apart from its value. When the value is absent or of
// another type, typed subscribers are skipped, while untyped ones still run and the flag still
// counts. The text "4" is not converted to the int 4.
TEST(BinOnce, ASubscriberIsSkippedWhenTheResultHoldsNoValueOfItsType) {
    struct Case {
        const char* name;
        BinResultPtr result;
    };
    const Case cases[] = {
        {"plain result", std::make_shared<const BinResult<>>(true)},
        {"value of another type", std::make_shared<const BinResult<std::string>>(true, "4")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto promise = std::make_shared<BinOnce<int, RequestError>>();
        bool ran = false;
        bool completed = false;
        promise->OnTrue([&](const int&) { ran = true; });
        promise->OnComplete([&] { completed = true; });
        promise->Complete(c.result);
        EXPECT_TRUE(completed);
        EXPECT_FALSE(ran);
        EXPECT_FALSE(promise->False());
    }
}

TEST(BinOnce, ANullCompletionThrowsAndLeavesItPending) {
    auto promise = std::make_shared<BinOnce<int, RequestError>>();
    // Caught by hand rather than with EXPECT_THROW so that the message can be compared too.
    try {
        promise->Complete(nullptr);
        FAIL() << "no exception";
    } catch (const hm::core::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "BinOnce cannot be completed with a null BinResult");
    }
    EXPECT_FALSE(promise->IsComplete());
    int value = 0;
    promise->OnTrue([&](const int& v) { value = v; });
    // The rejected null must not use up the single completion: a real outcome afterwards still
    // gets through.
    promise->CompleteTrue(7);
    EXPECT_EQ(value, 7);
}

TEST(BinOnce, WithoutValuesCompleteTrueRunsTheUntypedSubscribers) {
    auto started = std::make_shared<BinOnce<>>();
    // Subscribing through the interface reaches the same promise, both before completion, when the
    // action waits, and after it, when it runs at once. That makes two runs.
    IBinOnce<>& view = *started;
    int runs = 0;
    view.OnTrue([&] { ++runs; });
    started->CompleteTrue({});
    view.OnTrue([&] { ++runs; });
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(view.IsComplete());
    EXPECT_FALSE(view.False());
}

TEST(BinOnce, MapTrueMapsSuccessAndPassesFailureThrough) {
    auto doubled = [](const int& v) { return v * 2; };

    auto success = std::make_shared<BinOnce<int, RequestError>>();
    // MapTrue returns a new promise that completes when the source does: 4 goes in and 8 comes
    // out.
    auto mappedSuccess = success->MapTrue(doubled);
    int value = 0;
    mappedSuccess->OnTrue([&](const int& v) { value = v; });
    success->CompleteTrue(4);
    EXPECT_EQ(value, 8);

    // A failure goes through a chain of maps unchanged.
    auto failure = std::make_shared<BinOnce<int, RequestError>>();
    // The test keeps no pointer to the middle promise of the chain, yet the outcome must still
    // pass through it. The maps also change the true type from int to string, while the error type
    // stays the same.
    auto chain = failure->MapTrue(doubled)->MapTrue([](const int& v) { return std::to_string(v); });
    std::string error;
    bool mapped = false;
    chain->OnTrue([&](const std::string&) { mapped = true; });
    chain->OnFalse([&](const RequestError& e) { error = e.message; });
    failure->CompleteFalse({"offline"});
    EXPECT_TRUE(chain->False());
    EXPECT_EQ(error, "offline");
    EXPECT_FALSE(mapped);
}

TEST(BinOnce, BindPassesTheWholeOutcome) {
    auto source = std::make_shared<BinOnce<int, RequestError>>();
    auto bound = std::make_shared<BinOnce<int, RequestError>>();
    bound->Bind(*source);
    std::string error;
    bound->OnFalse([&](const RequestError& e) { error = e.message; });
    source->CompleteFalse({"timeout"});
    // Both the flag and the error value cross over, so a bound promise fails just as its source
    // did.
    EXPECT_TRUE(bound->False());
    EXPECT_EQ(error, "timeout");
}

}  // namespace
}  // namespace Quenmark
