// The attribution adapter: advert views and completions with their once-per-installation
// milestones, level-reach events, and the counters in the device preferences.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/engine/prefs/Preferences.h"
#include "platform/sdk/AttributionService.h"
#include "platform/sdk/FakeAnalyticsTransport.h"
#include "services/analytics/Analytics.h"
#include "services/analytics/events/AnalyticsLevelDoneEvent.h"
#include "services/corvell/CorvellAnalyticsAdapter.h"
#include "services/outside/OutsideServices.h"

namespace Brindlewick::Modules::Corvell {
namespace {

using namespace Brindlewick::Modules::Analytics;
using BWK::Hollowmere::ECS::Code::Analytics::AnalyticsLevelDoneEvent;
using Strings = std::vector<std::string>;

class CorvellAdapter : public ::testing::Test {
protected:
    // The adapter is handed only the service. The preferences reach its counters through
    // OutsideServices, which is why the static count functions work without an adapter object.
    CorvellAdapter() {
        OutsideServices::Configure({.attribution = &service, .prefs = &prefs});
        analytics.RegisterAdapter(std::make_shared<CorvellAnalyticsAdapter>(service));
    }
    // The body of a destructor runs before the members are destroyed, so the global pointers are
    // cleared while the service and the preferences still exist.
    ~CorvellAdapter() override { OutsideServices::Reset(); }

    // What one event sends to the attribution service.
    Strings SendAndTake(const std::string& name) {
        // Clearing first limits the result to the names caused by this one event, in the order
        // they were sent.
        transport.Clear();
        analytics.Send(name, MakeArgs({AnalyticsArg("placement", "shop")}));
        return transport.Names(hm::sdk::kAttributionService);
    }
    // Sends the typed level event, whose location number decides what goes out. An empty result
    // means that the adapter passed nothing on.
    Strings LevelDone(int32_t locationNum) {
        transport.Clear();
        analytics.Send(AnalyticsLevelDoneEvent({.locationName = "Farm", .locationNum = locationNum}),
                       AnalyticsEventImportance::Default);
        return transport.Names(hm::sdk::kAttributionService);
    }

    hm::core::ScopedLogCapture log;
    hm::engine::Preferences prefs{hm::engine::Preferences::kInMemory};
    // Declared above the service, which is constructed with it and must not outlive it.
    hm::sdk::FakeAnalyticsTransport transport;
    hm::sdk::AttributionService service{transport};
    ::Brindlewick::Modules::Analytics::Analytics analytics;
};

TEST_F(CorvellAdapter, AdViewsSendTheirMilestonesOnce) {
    // Entry by entry these are views 1 to 6. The plain name goes out each time, and a numbered one
    // follows it only at counts 1, 2 and 5.
    const std::vector<Strings> expected = {
        {"ad_view", "ad_view_1"}, {"ad_view", "ad_view_2"}, {"ad_view"}, {"ad_view"}, {"ad_view", "ad_view_5"}, {"ad_view"},
    };
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(SendAndTake("rewarded_start"), expected[i]) << "view " << i + 1;
    EXPECT_EQ(prefs.GetInt("corvell_view_c"), 6);
    EXPECT_FALSE(prefs.HasUnsavedChanges()) << "each count is written at once";
    // Each send clears the transport, so this looks at what the sixth view sent. The event's
    // placement argument must not be passed on.
    for (const auto& record : transport.Records()) EXPECT_EQ(record.args.dump(), "{}");
}

TEST_F(CorvellAdapter, RewardedAndInterstitialCompletionsShareOneCounter) {
    EXPECT_EQ(SendAndTake("rewarded_done"), (Strings{"ad_completed", "ad_completed_1"}));
    // The interstitial is the second completion, not the first of its kind, so it sends the
    // milestone with the number 2.
    EXPECT_EQ(SendAndTake("interstitial_done"), (Strings{"ad_completed", "ad_completed_2"}));
    EXPECT_EQ(CorvellAnalyticsAdapter::AdCompletedCount(), 2);
    // Completions leave the counter of views untouched.
    EXPECT_EQ(CorvellAnalyticsAdapter::AdViewCount(), 0);
}

TEST_F(CorvellAdapter, CountersContinueFromTheStoredValue) {
    struct Case {
        int32_t stored;
        Strings sent;
    };
    // A stored 49 becomes 50 and hits a milestone, while 50 becomes 51 and does not. The last
    // value is the largest a 32-bit integer can hold: one more completion must still send the
    // plain name, without a milestone.
    for (const Case& c : {Case{49, {"ad_completed", "ad_completed_50"}}, Case{50, {"ad_completed"}},
                          Case{2147483647, {"ad_completed"}}}) {
        // Adds the stored value to failure messages, so that a failing case can be told from the
        // others.
        SCOPED_TRACE(c.stored);
        prefs.SetInt("corvell_completed_c", c.stored);
        EXPECT_EQ(SendAndTake("rewarded_done"), c.sent);
    }
    // A key that holds text counts from zero.
    prefs.SetString("corvell_completed_c", "many");
    EXPECT_EQ(SendAndTake("rewarded_done"), (Strings{"ad_completed", "ad_completed_1"}));
}

TEST_F(CorvellAdapter, LevelReachForItsLocationNumbersOnly) {
    for (int32_t location : {3, 5, 10, 20, 50}) EXPECT_EQ(LevelDone(location), Strings{"lvl_reach_" + std::to_string(location)});
    // The numbers must match exactly: 4 lies above 3 and 60 above 50, yet neither sends anything.
    for (int32_t location : {1, 4, 60}) EXPECT_TRUE(LevelDone(location).empty()) << location;
    EXPECT_TRUE(SendAndTake("level_start").empty());
}

TEST_F(CorvellAdapter, PurchasesDoNotReachTheService) {
    analytics.SendPurchase({.ProductId = "gems_1", .IsoCurrencyCode = "EUR", .LocalizedPrice = hm::sdk::Decimal(99, 2)});
    EXPECT_TRUE(transport.Records().empty());
}

TEST_F(CorvellAdapter, ServiceFailureIsLoggedByTheHubAndTheCountStays) {
    transport.failure = "offline";
    // Nothing arrives at the transport, and the exception does not reach the test either.
    EXPECT_TRUE(SendAndTake("rewarded_start").empty());
    // The view counts although its names were lost, so the next view is the second and the
    // milestone for the first is not made up for.
    EXPECT_EQ(CorvellAnalyticsAdapter::AdViewCount(), 1);
    // A first view would send two names, but the failure ends the adapter's work, so the hub logs
    // one error for the whole event.
    EXPECT_EQ(log->Count(hm::core::LogLevel::Error), 1u);
}

}  // namespace
}  // namespace Brindlewick::Modules::Corvell
