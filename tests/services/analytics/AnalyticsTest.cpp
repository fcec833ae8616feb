// The analytics hub: global arguments after the event's own, isolation of failing adapters and
// builders, and the checks that reach the caller.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "services/analytics/Analytics.h"
#include "services/analytics/AnalyticsUntypedEvent.h"
#include "tests/services/support/RecordingAdapter.h"

namespace Brindlewick::Modules::Analytics {
namespace {

using hm::core::LogLevel;
using hm::test::RecordingAdapter;
using Strings = std::vector<std::string>;

// An event that counts how often the hub reads it.
class CountingEvent final : public IAnalyticsEvent {
public:
    // Arguments are taken by value and moved into the members, so the event owns its own copies
    // whatever the caller does later.
    CountingEvent(std::string name, AnalyticsArgArray args) : name_(std::move(name)), args_(std::move(args)) {}
    std::string Name() const override {
        ++nameReads;
        return name_;
    }
    AnalyticsArgArray Args() const override {
        ++argsReads;
        return args_;
    }
    // Mutable because Name() and Args() are const and the test holds the event as const; public so
    // the test can read the counts after the hub is done.
    mutable int nameReads = 0, argsReads = 0;

private:
    std::string name_;
    AnalyticsArgArray args_;
};

class AnalyticsHub : public ::testing::Test {
protected:
    // Returns the same recorder object that was handed to the hub, so a test can set it up or read
    // what arrived at it after a send.
    std::shared_ptr<RecordingAdapter> Add(const std::string& name) {
        auto adapter = std::make_shared<RecordingAdapter>(name);
        analytics.RegisterAdapter(adapter);
        return adapter;
    }
    // The first builder reads the fixture's minutes when it is run, not when it is registered, so
    // a test can change the value between two sends. The other two give constants. With the
    // default of 12 they produce playTime=12, location=City and location_num=3, in that order.
    void AddGlobals() {
        analytics.RegisterGlobalArgument([this] { return AnalyticsArg("playTime", minutes); });
        analytics.RegisterGlobalArgument([] { return AnalyticsArg("location", "City"); });
        analytics.RegisterGlobalArgument([] { return AnalyticsArg("location_num", 3); });
    }

    // Declared before the hub, so it is constructed first and destroyed last and captures whatever
    // the hub logs in its lifetime.
    hm::core::ScopedLogCapture log;
    Analytics analytics;
    int32_t minutes = 12;
};

TEST_F(AnalyticsHub, OwnArgumentsFirstThenGlobalsInRegistrationOrderEvaluatedAtEachSend) {
    auto first = Add("First");
    auto second = Add("Second");
    AddGlobals();
    const CountingEvent evt("click", MakeArgs({AnalyticsArg("placement", "shop"), AnalyticsArg("button", "buy")}));

    analytics.Send(evt, AnalyticsEventImportance::Important);
    // Changed between the sends: the first event must carry playTime=12 and the second
    // playTime=13, which fails if a builder's value is kept from registration or from the first
    // send.
    minutes = 13;
    // An empty array, not a null one: the event has no arguments of its own, so the globals are
    // all that arrives. No importance is passed, which is why Default is expected further down.
    analytics.Send("preload", MakeArgs({}));

    const Strings expected{"placement=shop", "button=buy", "playTime=12", "location=City", "location_num=3"};
    EXPECT_EQ(first->ArgTexts(0), expected);
    EXPECT_EQ(first->sent[0].args, second->sent[0].args) << "one adapter event for all adapters";
    EXPECT_EQ(first->sent[0].importance, AnalyticsEventImportance::Important);
    EXPECT_EQ(first->ArgTexts(1), (Strings{"playTime=13", "location=City", "location_num=3"}));
    EXPECT_EQ(first->sent[1].importance, AnalyticsEventImportance::Default);
    // One read of each although two adapters received the event: the hub reads the event once per
    // send, not once per adapter. The second send goes by name and never touches this object.
    EXPECT_EQ(evt.nameReads, 1);
    EXPECT_EQ(evt.argsReads, 1);
}

TEST_F(AnalyticsHub, WithoutBuildersAdaptersGetTheEventsOwnArray) {
    auto adapter = Add("Only");
    const auto args = MakeArgs({AnalyticsArg("placement", "shop")});
    analytics.Send("click", args);
    // With no global to append, what arrives must compare equal to the array that was passed in.
    EXPECT_EQ(adapter->sent[0].args, args);
}

TEST_F(AnalyticsHub, ThrowingBuilderCostsTheEventAllGlobalsButItIsStillSent) {
    auto adapter = Add("Only");
    int laterCalls = 0;
    // This builder succeeds before the next one throws, and its value must be dropped all the
    // same: an event carries the globals of all builders or of none.
    analytics.RegisterGlobalArgument([] { return AnalyticsArg("playTime", 1); });
    // The return type is written out because a lambda whose body only throws would be deduced to
    // return void and could not serve as a builder.
    analytics.RegisterGlobalArgument([]() -> AnalyticsArg { throw hm::core::InvalidOperationException("no location"); });
    analytics.RegisterGlobalArgument([&laterCalls] {
        ++laterCalls;
        return AnalyticsArg("location_num", 3);
    });
    const auto args = MakeArgs({AnalyticsArg("placement", "shop")});

    analytics.Send("click", args);

    // Stops the test here when nothing was sent, since the next line indexes the first element.
    ASSERT_EQ(adapter->sent.size(), 1u);
    EXPECT_EQ(adapter->sent[0].args, args);
    // The hub gives up at the first builder that throws, so the third one is not run.
    EXPECT_EQ(laterCalls, 0);
    EXPECT_EQ(log->Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log->ContainsFragment("no location"));
}

TEST_F(AnalyticsHub, FailingAdapterIsLoggedAndTheOthersStillReceive) {
    auto first = Add("First");
    // Placed between two working adapters: First shows that earlier deliveries stand, Third shows
    // that the loop goes on after the failure.
    auto broken = Add("Broken");
    broken->failure = "back end down";
    auto third = Add("Third");

    EXPECT_NO_THROW(analytics.Send("click", MakeArgs({})));
    EXPECT_NO_THROW(analytics.SendPurchase({.ProductId = "gems_1"}));

    EXPECT_EQ(first->sent.size(), 1u);
    EXPECT_EQ(third->sent.size(), 1u);
    EXPECT_EQ(first->purchases, Strings{"gems_1"});
    EXPECT_EQ(third->purchases, Strings{"gems_1"});
    // One error for the event and one for the purchase, as the broken adapter fails on both calls.
    EXPECT_EQ(log->Count(LogLevel::Error), 2u);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "[Analytics] Adapter 'Broken' failed to send 'click': back end down"));
}

TEST_F(AnalyticsHub, PurchasesCarryNoGlobalsAndReachEveryAdapterInOrder) {
    std::vector<std::string> order;
    // Both instances write to one shared vector, so the order of calls across adapters can be
    // seen, which separate recorders could not show. The reference is to a local of the test body,
    // so these adapters may be called only while that body runs.
    struct Ordered final : IAnalyticsAdapter {
        Ordered(std::string n, std::vector<std::string>& o) : name(std::move(n)), order(o) {}
        std::string Name() const override { return name; }
        void Send(const AnalyticsAdapterEvent&, AnalyticsEventImportance) override {}
        void SendPurchase(const AnalyticsPurchaseEvent& evt) override { order.push_back(name + ":" + evt.ProductId); }
        std::string name;
        std::vector<std::string>& order;
    };
    int builderCalls = 0;
    analytics.RegisterGlobalArgument([&builderCalls] {
        ++builderCalls;
        return AnalyticsArg("playTime", 1);
    });
    analytics.RegisterAdapter(std::make_shared<Ordered>("A", order));
    analytics.RegisterAdapter(std::make_shared<Ordered>("B", order));

    analytics.SendPurchase({.ProductId = "gems_1"});

    EXPECT_EQ(order, (Strings{"A:gems_1", "B:gems_1"}));
    // The builder is registered before the purchase, so a count of zero shows that the purchase
    // path does not run builders at all.
    EXPECT_EQ(builderCalls, 0);
}

TEST_F(AnalyticsHub, BadEventsThrowToTheCallerBeforeAnyBuilderOrAdapter) {
    auto adapter = Add("Only");
    int builderCalls = 0;
    analytics.RegisterGlobalArgument([&builderCalls] {
        ++builderCalls;
        return AnalyticsArg("playTime", 1);
    });
    // The second case breaks both rules and expects the message about the name, which fixes the
    // order of the checks: first the name, then the arguments.
    struct Case {
        std::string name;
        AnalyticsArgArray args;
        const char* message;
    };
    for (const Case& c : {Case{"", MakeArgs({}), "evt.Name is null or empty"},
                          Case{"", nullptr, "evt.Name is null or empty"},
                          Case{"click", nullptr, "evt.Args is null"}}) {
        try {
            analytics.Send(c.name, c.args);
            // Reached only if Send returned normally. It marks the test as failed but does not end
            // it, so the remaining cases still run.
            ADD_FAILURE() << "no exception for " << c.message;
        } catch (const hm::core::ArgumentException& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    EXPECT_TRUE(adapter->sent.empty());
    EXPECT_EQ(builderCalls, 0);
    // A bad event is reported by the exception alone; the log stays empty, unlike with a failing
    // adapter or builder.
    EXPECT_EQ(log->Records().size(), 0u);
}

TEST_F(AnalyticsHub, NullRegistrationsAreRefusedByParameterName) {
    try {
        analytics.RegisterAdapter(nullptr);
        ADD_FAILURE() << "no exception";
    } catch (const hm::core::ArgumentNullException& e) {
        // The exception's text is the bare parameter name, compared as text because what() returns
        // a C string.
        EXPECT_STREQ(e.what(), "adapter");
    }
    try {
        // Empty braces give a builder with nothing to call, which is refused at registration
        // rather than at the first send.
        analytics.RegisterGlobalArgument({});
        ADD_FAILURE() << "no exception";
    } catch (const hm::core::ArgumentNullException& e) {
        EXPECT_STREQ(e.what(), "argBuilder");
    }
}

}  // namespace
}  // namespace Brindlewick::Modules::Analytics
