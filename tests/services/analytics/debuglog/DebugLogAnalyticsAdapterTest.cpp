// The debug-log adapter: one plain message per event or purchase, silent while the log lets
// errors only through.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Log.h"
#include "services/analytics/Analytics.h"
#include "services/analytics/debuglog/DebugLogAnalyticsAdapter.h"

namespace Brindlewick::Modules::Analytics::DebugLog {
namespace {

using hm::core::LogLevel;

// The adapter is never called directly. Each test sends through a real hub, so the messages
// include the global arguments that the hub appends.
class DebugLogAdapter : public ::testing::Test {
protected:
    DebugLogAdapter() { analytics.RegisterAdapter(std::make_shared<DebugLogAnalyticsAdapter>()); }
    hm::core::ScopedLogCapture log;
    Analytics analytics;
};

TEST_F(DebugLogAdapter, EventWithNestedAndGlobalArgumentsIsOneMessageOfLines) {
    analytics.RegisterGlobalArgument([] { return AnalyticsArg("playTime", 12); });
    analytics.RegisterGlobalArgument([] { return AnalyticsArg("location", "City"); });
    analytics.RegisterGlobalArgument([] { return AnalyticsArg("location_num", 3); });
    AnalyticsArg placement("placement", "shop");
    // Button is a child of placement, yet it is expected as a line of its own at the same
    // indentation, after its parent and before the globals.
    placement.Add(AnalyticsArg("button", "buy"));

    analytics.Send("click", MakeArgs({placement}));

    // All six lines must be in a single record; one record per argument would fail here.
    ASSERT_EQ(log->Records().size(), 1u);
    EXPECT_EQ(log->Records()[0].level, LogLevel::Info);
    EXPECT_EQ(log->Records()[0].message,
              "Analytics: click\n"
              " - placement = shop\n"
              " - button = buy\n"
              " - playTime = 12\n"
              " - location = City\n"
              " - location_num = 3\n");
}

TEST_F(DebugLogAdapter, EventWithoutArgumentsIsTheHeadingAlone) {
    analytics.Send("preload", MakeArgs({}));
    ASSERT_EQ(log->Records().size(), 1u);
    // The heading ends with its line break even when no argument follows.
    EXPECT_EQ(log->Records()[0].message, "Analytics: preload\n");
}

TEST_F(DebugLogAdapter, PurchaseShowsThePriceInItsOwnDecimals) {
    // The price is 490 with two decimal places, so it must print as 4.90 with the trailing zero
    // kept, and the currency code follows it. Unlike an event, a purchase message has no line
    // break at the end.
    analytics.SendPurchase({.ProductId = "gems_1", .IsoCurrencyCode = "EUR", .LocalizedPrice = hm::sdk::Decimal(490, 2)});
    ASSERT_EQ(log->Records().size(), 1u);
    EXPECT_EQ(log->Records()[0].message, "Analytics: purchased gems_1, price = 4.90 EUR");
}

TEST_F(DebugLogAdapter, SilentWhileErrorsOnly) {
    analytics.RegisterGlobalArgument([] { return AnalyticsArg("playTime", 12); });
    AnalyticsArg watched("placement", "shop");
    // Switched on before both sends. The event message is at Info level, as the first test shows,
    // so it falls below what this setting lets through.
    hm::core::Log::SetErrorsOnly(true);

    analytics.Send("click", MakeArgs({watched}));
    analytics.SendPurchase({.ProductId = "gems_1"});

    EXPECT_TRUE(log->Records().empty());
}

}  // namespace
}  // namespace Brindlewick::Modules::Analytics::DebugLog
