// The four analytics services over the fake transport: what each call records, failures, and
// answers that arrive late, never, or on another thread.
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "platform/core/Exceptions.h"
#include "platform/sdk/AppAnalyticsService.h"
#include "platform/sdk/AppEventsService.h"
#include "platform/sdk/AttributionService.h"
#include "platform/sdk/FakeAnalyticsTransport.h"
#include "platform/sdk/GameAnalyticsService.h"
#include "platform/sdk/MainThreadQueue.h"

namespace hm::sdk {
namespace {

// Puts the four services on one transport, so whatever any of them sends ends up in the same
// Records() list. The transport comes first because members are initialized in declaration order
// and each service is built from it. Every test makes its own instance, which keeps records and
// scripted answers from leaking between tests.
struct Services {
    FakeAnalyticsTransport transport;
    AppAnalyticsService appAnalytics{transport};
    AttributionService attribution{transport};
    AppEventsService appEvents{transport};
    // The second argument holds the remote values this service can hand out once its start has
    // been answered.
    GameAnalyticsService gameAnalytics{transport, {{"ab_variant", "B"}}};
};

// One row of the table below: a single service call and the exact record it must leave behind.
struct RecordCase {
    const char* what;
    // Takes the services as a parameter, so the table holds no service itself and each case runs
    // against a fresh set.
    std::function<void(Services&)> call;
    const char* expected;  // the record as one JSON line
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RecordCase. Without it, a failing case would be printed as raw bytes instead of its description.
void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.what; }

class AnalyticsRecords : public ::testing::TestWithParam<RecordCase> {};

TEST_P(AnalyticsRecords, CallBecomesRecord) {
    Services services;
    GetParam().call(services);
    // Exactly one record is allowed, so a call that sends twice fails too. ASSERT stops the test
    // before the index below could touch an empty list.
    ASSERT_EQ(services.transport.Records().size(), 1u);
    const auto& record = services.transport.Records()[0];
    // Rebuilt in the order service, name, args and compared as text, so the order of the arguments
    // and the form of numbers (0.0 against 0) are checked as well.
    EventArgs line = EventArgs::object();
    line["service"] = record.service;
    line["name"] = record.name;
    line["args"] = record.args;
    EXPECT_EQ(line.dump(), GetParam().expected);
}

// Test names are built from the index (Case0, Case1 and so on) because GoogleTest names cannot
// contain the spaces found in the descriptions.
INSTANTIATE_TEST_SUITE_P(
    Calls, AnalyticsRecords,
    ::testing::Values(
        RecordCase{
            "app analytics with typed parameters",
            [](Services& s) {
                EventArgs p = EventArgs::object();
                p["ad_platform"] = "network";
                p["value"] = 0.25;
                s.appAnalytics.LogEvent("ad_impression_mediation", p);
            },
            R"({"service":"app-analytics","name":"ad_impression_mediation","args":{"ad_platform":"network","value":0.25}})"},
        RecordCase{"app analytics without parameters",
                   [](Services& s) { s.appAnalytics.LogEvent("brackwell_app_initialized"); },
                   R"({"service":"app-analytics","name":"brackwell_app_initialized","args":{}})"},
        RecordCase{"attribution values in the order given",
                   [](Services& s) {
                       // "z" comes before "a" to show that the values are not sorted on the way.
                       s.attribution.SendEvent("ad_view_5", {{"z", "1"}, {"a", "2"}});
                   },
                   R"({"service":"attribution","name":"ad_view_5","args":{"z":"1","a":"2"}})"},
        RecordCase{
            "app event with a value to sum and a parameter",
            [](Services& s) {
                EventArgs p = EventArgs::object();
                p["AdRevenue"] = "> 0.5$";
                // A sum of 0.0 is still a given value, so valueToSum is written. The name-only
                // case that follows leaves it out, yet still writes parameters as an empty object.
                s.appEvents.LogAppEvent("Ad Revenue", 0.0, p);
            },
            R"({"service":"app-events","name":"Ad Revenue","args":{"valueToSum":0.0,"parameters":{"AdRevenue":"> 0.5$"}}})"},
        RecordCase{"app event by name only", [](Services& s) { s.appEvents.LogAppEvent("FirstStart"); },
                   R"({"service":"app-events","name":"FirstStart","args":{"parameters":{}}})"},
        RecordCase{"advertiser tracking", [](Services& s) { s.appEvents.SetAdvertiserTrackingEnabled(false); },
                   R"({"service":"app-events","name":"set_advertiser_tracking_enabled","args":{"enabled":false}})"},
        RecordCase{
            "progression with two parts and no score",
            [](Services& s) {
                // The parts fill world, level and phase in that order. With two parts the phase
                // key is absent, and without a score so is the score key.
                s.gameAnalytics.NewProgressionEvent(ProgressionStatus::Start, {"City", "3"});
            },
            R"({"service":"game-analytics","name":"progression","args":{"status":"start","world":"City","level":"3"}})"},
        RecordCase{
            "progression with three parts and a score",
            [](Services& s) {
                // Empty parts are written as empty strings instead of being skipped, which keeps
                // "boss" in the third place, phase.
                s.gameAnalytics.NewProgressionEvent(ProgressionStatus::Fail, {"", "", "boss"}, 120);
            },
            R"({"service":"game-analytics","name":"progression","args":{"status":"fail","world":"","level":"","phase":"boss","score":120}})"},
        RecordCase{
            "business event",
            [](Services& s) {
                // The values fill currency, amount, item type, item id, cart type, receipt and
                // signature in order; the service adds the store name itself.
                s.gameAnalytics.NewBusinessEventAndroid({"EUR", 99, "unknown", "gems_1", "unknown", "{}", "sig"});
            },
            R"({"service":"game-analytics","name":"business","args":{"store":"android","currency":"EUR","amount":99,"itemType":"unknown","itemId":"gems_1","cartType":"unknown","receipt":"{}","signature":"sig"}})"},
        RecordCase{"design event with a value",
                   [](Services& s) { s.gameAnalytics.NewDesignEvent("tutorial:done", 2.5); },
                   R"({"service":"game-analytics","name":"design","args":{"eventId":"tutorial:done","value":2.5}})"},
        RecordCase{
            "advert event",
            [](Services& s) { s.gameAnalytics.NewAdEvent(AdAction::Show, AdType::RewardedVideo, "net", "chest"); },
            R"({"service":"game-analytics","name":"ad","args":{"action":"show","type":"rewarded_video","sdkName":"net","placement":"chest"}})"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(AnalyticsServices, BadInputThrowsAndSendsNothing) {
    // Shared by every call below, so the one check at the end covers them all.
    Services s;
    EXPECT_THROW(s.appAnalytics.LogEvent(""), core::ArgumentException);
    EXPECT_THROW(s.appAnalytics.LogEvent("x", EventArgs::array()), core::ArgumentException);
    EXPECT_THROW(s.attribution.SendEvent("", {}), core::ArgumentException);
    // A bare number instead of an object; the missing sum before it is allowed and is not what
    // makes this throw.
    EXPECT_THROW(s.appEvents.LogAppEvent("x", std::nullopt, EventArgs(3)), core::ArgumentException);
    // Between one and three parts are accepted, so both the empty list here and the four parts
    // below are refused.
    EXPECT_THROW(s.gameAnalytics.NewProgressionEvent(ProgressionStatus::Start, {}), core::ArgumentException);
    EXPECT_THROW(s.gameAnalytics.NewProgressionEvent(ProgressionStatus::Start, {"a", "b", "c", "d"}),
                 core::ArgumentException);
    // Input is checked before anything is sent, so a refused call leaves no record.
    EXPECT_TRUE(s.transport.Records().empty());
}

TEST(AnalyticsServices, AFailingServiceThrowsItsMessage) {
    Services s;
    // Makes the transport fail the next send with this text, which must come out unchanged as the
    // exception's message.
    s.transport.failure = "service down";
    try {
        s.attribution.SendEvent("ad_view", {});
        FAIL() << "expected a throw";
    } catch (const core::InvalidOperationException& error) {
        EXPECT_STREQ(error.what(), "service down");
    }
    // A failed send is not recorded either.
    EXPECT_TRUE(s.transport.Records().empty());
}

TEST(AnalyticsServices, RemoteValuesAreReadyOnlyOnceTheServiceAnswersStart) {
    Services s;
    // Keeps the answer to Start() back until DeliverHeld(), so the state between asking and being
    // answered can be observed.
    s.transport.answerMode = AnswerMode::Held;
    // Before the answer, a lookup returns the caller's fallback even for a key the service has a
    // value for.
    EXPECT_EQ(s.gameAnalytics.GetRemoteConfigsValueAsString("ab_variant", "__none"), "__none");
    s.gameAnalytics.Start();
    EXPECT_FALSE(s.gameAnalytics.IsRemoteConfigsReady());
    EXPECT_EQ(s.gameAnalytics.GetRemoteConfigsValueAsString("ab_variant", "__none"), "__none");
    // Returns how many answers were handed over; only Start() was waiting.
    EXPECT_EQ(s.transport.DeliverHeld(), 1);
    EXPECT_TRUE(s.gameAnalytics.IsRemoteConfigsReady());
    EXPECT_EQ(s.gameAnalytics.GetRemoteConfigsValueAsString("ab_variant", "__none"), "B");
    // Being ready does not change the rule for unknown keys: the fallback still comes back.
    EXPECT_EQ(s.gameAnalytics.GetRemoteConfigsValueAsString("other", "7"), "7");

    Services never;
    // With an answer that does not come, the service simply stays not ready; Start() itself
    // neither throws nor blocks.
    never.transport.answerMode = AnswerMode::Never;
    never.gameAnalytics.Start();
    EXPECT_FALSE(never.gameAnalytics.IsRemoteConfigsReady());
}

TEST(AnalyticsServices, AnInitializationAnsweredOnAnotherThreadReachesTheMainThreadThroughTheQueue) {
    Services s;
    s.transport.answerMode = AnswerMode::OtherThread;
    MainThreadQueue mainThread;
    std::thread::id ranOn;
    // The outer lambda runs on the transport's thread and does nothing but post. The inner one,
    // which writes ranOn, runs on whichever thread calls Drain().
    s.appEvents.Initialize([&] { mainThread.Post([&] { ranOn = std::this_thread::get_id(); }); });
    // Waits until the answer has been given and the post made; without it the checks below would
    // race with the other thread.
    s.transport.JoinThreads();
    EXPECT_TRUE(s.appEvents.IsInitialized());
    // A default thread id stands for no thread, so equality means that the posted lambda has not
    // run yet.
    EXPECT_EQ(ranOn, std::thread::id{}) << "not run before the main thread drains";
    EXPECT_EQ(mainThread.Drain(), 1u);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_EQ(s.transport.Names(kAppEventsService), (std::vector<std::string>{"initialize"}));
}

}  // namespace
}  // namespace hm::sdk
