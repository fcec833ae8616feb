// The game-analytics adapter: progression events by marker and arity, purchase amounts in
// exact cents, and nothing for every other event.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/sdk/FakeAnalyticsTransport.h"
#include "platform/sdk/GameAnalyticsService.h"
#include "services/analytics/Analytics.h"
#include "services/tallowby/TallowbyAnalyticsAdapter.h"

namespace Brindlewick::Modules::Tallowby {
namespace {

using namespace Brindlewick::Modules::Analytics;
using hm::core::LogLevel;
using hm::sdk::Decimal;

// An empty string means a part is not given. The score is optional instead, so that 0 still counts
// as given.
struct Parts {
    std::string world, level, phase;
    std::optional<int32_t> score;
};

// The marker interfaces are the template arguments, so one body serves each status and also
// combinations of them. The overrides compile only if the markers declare these accessors. Args()
// is empty, so the parts can reach the adapter through the accessors alone.
template <class... Markers>
class ProgressionEvent final : public IAnalyticsEvent, public Markers... {
public:
    explicit ProgressionEvent(Parts parts) : parts_(std::move(parts)) {}
    std::string Name() const override { return "level"; }
    AnalyticsArgArray Args() const override { return MakeArgs({}); }
    std::string World() const override { return parts_.world; }
    std::string Level() const override { return parts_.level; }
    std::string Phase() const override { return parts_.phase; }
    std::optional<int32_t> Score() const override { return parts_.score; }

private:
    Parts parts_;
};

using Started = ProgressionEvent<IProgressionStartedAnalyticsEvent>;
using Completed = ProgressionEvent<IProgressionCompletedAnalyticsEvent>;
using Failed = ProgressionEvent<IProgressionFailedAnalyticsEvent>;

class TallowbyAdapter : public ::testing::Test {
protected:
    // The adapter is registered with the hub, so the tests send as the game would: hub, adapter,
    // service, fake transport.
    TallowbyAdapter() { analytics.RegisterAdapter(std::make_shared<TallowbyAnalyticsAdapter>(service)); }

    // Arguments of the latest record as JSON text, or "" when there is none. Comparing text makes
    // the order of the keys part of the check.
    std::string Sent() const { return transport.Records().empty() ? "" : transport.Records().back().args.dump(); }

    hm::core::ScopedLogCapture log;
    // The order of these members matters: the service is built from the transport, and the hub
    // with its adapter is destroyed before both.
    hm::sdk::FakeAnalyticsTransport transport;
    hm::sdk::GameAnalyticsService service{transport};
    ::Brindlewick::Modules::Analytics::Analytics analytics;
};

TEST_F(TallowbyAdapter, ProgressionSendsThePartsUpToTheLastOneGiven) {
    struct Case {
        Parts parts;
        const char* expected;  // the record's arguments, "" for nothing sent
    };
    // Missing parts before the last given one are sent as empty strings, and those after it are
    // left out: with only "Boss" given, world and level go out as "". A missing phase is left out
    // even when a score follows. A score with no part at all sends nothing, and logs nothing
    // either.
    const Case cases[] = {
        {{"Location", "Farm", "", std::nullopt}, R"({"status":"start","world":"Location","level":"Farm"})"},
        {{"Location", "Farm", "Boss", 7}, R"({"status":"start","world":"Location","level":"Farm","phase":"Boss","score":7})"},
        {{"", "", "Boss", std::nullopt}, R"({"status":"start","world":"","level":"","phase":"Boss"})"},
        {{"", "Farm", "", 0}, R"({"status":"start","world":"","level":"Farm","score":0})"},
        {{"Location", "", "", std::nullopt}, R"({"status":"start","world":"Location"})"},
        {{"", "", "", 3}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // Sent() reads the latest record, so without this the last case, which expects nothing,
        // would see the record of the one before.
        transport.Clear();
        analytics.Send(Started(c.parts), AnalyticsEventImportance::Default);
        EXPECT_EQ(Sent(), c.expected);
    }
    EXPECT_TRUE(log->Records().empty());
}

TEST_F(TallowbyAdapter, StatusComesFromTheFirstMarkerOfStartCompleteFail) {
    const Parts parts{"Location", "Farm", "", 12};
    analytics.Send(Completed(parts), AnalyticsEventImportance::Default);
    EXPECT_EQ(transport.Records().back().args["status"], "complete");
    analytics.Send(Failed(parts), AnalyticsEventImportance::Default);
    EXPECT_EQ(transport.Records().back().args["status"], "fail");
    // Failed is listed before Started, yet the status is "start": the adapter's own order of
    // checks decides, not the order of the bases.
    analytics.Send(ProgressionEvent<IProgressionFailedAnalyticsEvent, IProgressionStartedAnalyticsEvent>(parts),
                   AnalyticsEventImportance::Default);
    EXPECT_EQ(transport.Records().back().args["status"], "start");
    EXPECT_EQ(transport.Records().size(), 3u);
}

// The two events are dropped differently: a progression event with no status marker logs an error,
// while the plain "click" is passed over silently, which is why exactly one record is expected.
TEST_F(TallowbyAdapter, BareProgressionIsAnErrorAndOtherEventsAreNotSent) {
    analytics.Send(ProgressionEvent<IProgressionAnalyticsEvent>({"Location", "Farm", "", 1}),
                   AnalyticsEventImportance::Default);
    analytics.Send("click", MakeArgs({AnalyticsArg("placement", "shop")}));
    EXPECT_TRUE(transport.Records().empty());
    EXPECT_TRUE(log->Contains(LogLevel::Error, "Abstract IProgressionAnalyticsEvent not supported"));
    EXPECT_EQ(log->Records().size(), 1u);
}

// The receipt sent is GoogleJsonData, with its quotes escaped inside the outer JSON. Payload and
// TransactionID are filled in to show that they do not appear.
TEST_F(TallowbyAdapter, PurchaseIsABusinessEventInExactCents) {
    analytics.SendPurchase({.ProductId = "gems_1",
                            .IsoCurrencyCode = "EUR",
                            .LocalizedPrice = *Decimal::Parse("0.99"),
                            .TransactionID = "T1",
                            .Payload = "payload",
                            .GoogleSignature = "sig",
                            .GoogleJsonData = R"({"orderId":"1"})"});
    EXPECT_EQ(Sent(),
              R"({"store":"android","currency":"EUR","amount":99,"itemType":"unknown","itemId":"gems_1",)"
              R"("cartType":"unknown","receipt":"{\"orderId\":\"1\"}","signature":"sig"})");
}

// 1.999 is 199.9 cents and becomes 199; -0.015 is -1.5 cents and becomes -1, where rounding down
// would give -2. The last price gives 2147483647, the largest 32-bit signed value.
TEST_F(TallowbyAdapter, AmountsAreCutOffTowardZeroWithoutBinaryRounding) {
    struct Case {
        const char* price;
        int32_t cents;
    };
    // 0.29 and 0.57 come out one cent short through a binary double (28.999..., 56.999...).
    for (const Case& c : {Case{"0.99", 99}, Case{"1.999", 199}, Case{"0.29", 29}, Case{"0.57", 57},
                          Case{"4.99", 499}, Case{"1000", 100000}, Case{"-0.015", -1}, Case{"21474836.47", 2147483647}}) {
        SCOPED_TRACE(c.price);
        EXPECT_EQ(TallowbyAnalyticsAdapter::PurchaseAmount(*Decimal::Parse(c.price)), c.cents);
    }
}

TEST_F(TallowbyAdapter, AmountBeyondThirtyTwoBitsIsLoggedByTheHubAndNotSent) {
    // One cent above the largest amount that fits: 2147483648. Called directly, the conversion
    // throws.
    EXPECT_THROW(TallowbyAnalyticsAdapter::PurchaseAmount(*Decimal::Parse("21474836.48")), hm::core::OverflowException);
    // Through the hub the same overflow does not reach the caller; it turns into a single error in
    // the log.
    analytics.SendPurchase({.ProductId = "whale", .IsoCurrencyCode = "IDR", .LocalizedPrice = *Decimal::Parse("99999999")});
    EXPECT_TRUE(transport.Records().empty());
    EXPECT_EQ(log->Count(LogLevel::Error), 1u);
}

}  // namespace
}  // namespace Brindlewick::Modules::Tallowby
