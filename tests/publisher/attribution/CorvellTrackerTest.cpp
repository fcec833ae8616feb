/*
 * Follows CorvellTracker from the consent that sets it up to the calls it leaves in a local
 * attribution kit. Events enter through SDK::Track or the kit's callbacks and are watched at two
 * ends: bus gathers the identifiers tracked by the SDK, and Sent lists what reached the kit.
 * Comparing the two shows which events stay inside. The kit's own answers wait in a queue until a
 * test drains it, while calls through Callbacks arrive directly.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/Culture.h"
#include "platform/core/Log.h"
#include "platform/sdk/AttributionKit.h"
#include "platform/sdk/MainThreadQueue.h"
#include "publisher/attribution/CorvellCallbacks.h"
#include "publisher/attribution/CorvellErrors.h"
#include "publisher/attribution/CorvellTracker.h"
#include "publisher/core/config/Config.h"
#include "publisher/core/events/CustomEvent.h"
#include "publisher/core/events/IapEvents.h"
#include "publisher/core/properties/Properties.h"
#include "tests/publisher/PublisherFixture.h"

namespace Quenmark {
namespace {

using hm::core::LogLevel;
using hm::sdk::AttributionValues;
using Call = hm::sdk::LocalAttributionKit::Call;

class CorvellTrackerTest : public test::PublisherFixture {
protected:
    CorvellTrackerTest() {
        StartEngine();
        // The local kit must be in place before a test starts the tracker. Tests that call
        // ResetForTests halfway hand it over again.
        CorvellTracker::UseKit(&kit);
        SDK::CompleteStarted();
        // Subscribed after the start is complete, so start-up events stay out of bus and a test
        // can compare the whole list.
        busToken_ = SDK::OnEventTracked().Subscribe([this](const std::shared_ptr<Event>& tracked, const PropertyMap&) {
            bus.push_back(tracked->Identifier());
        });
    }
    ~CorvellTrackerTest() override {
        // The handler captures this fixture, so it must be gone before the fixture is.
        SDK::OnEventTracked().Unsubscribe(busToken_);
        CorvellTracker::ResetForTests();
    }

    // The hook, then the consent: the tracker sets up and the kit starts.
    void StartTracker() {
        CorvellTracker::Start();
        SDK::DataConsent().SetValue(true);
    }
    void Drain() { queue.Drain(); }

    std::vector<std::string> Sent() const {
        std::vector<std::string> names;
        for (const Call& call : kit.Sent()) names.push_back(call.name);
        return names;
    }
    // Searches from the back, so a name sent several times gives the newest call, and one never
    // sent gives null. The pointer leads into the kit's own list, so it is best read before
    // anything more is sent.
    const Call* Last(const std::string& name) const {
        const auto& sent = kit.Sent();
        const auto found =
            std::find_if(sent.rbegin(), sent.rend(), [&](const Call& call) { return call.name == name; });
        return found == sent.rend() ? nullptr : &*found;
    }
    long Count(const std::string& name) const {
        const std::vector<std::string> names = Sent();
        return std::count(names.begin(), names.end(), name);
    }
    static std::string Prop(const char* key) { return SDK::Properties().Storage().Get<std::string>(key); }
    // Usable only once the tracker has been set up, since the instance is dereferenced directly.
    CorvellCallbacks& Callbacks() const { return *CorvellTracker::Instance()->Callbacks(); }

    // Declared ahead of the kit, which is given its address, so it is also destroyed after it.
    hm::sdk::MainThreadQueue queue;
    hm::sdk::LocalAttributionKit kit{{.mainThread = &queue}};
    std::vector<std::string> bus;
    hm::core::ScopedLogCapture log;

private:
    hm::core::SignalToken busToken_ = 0;
};

TEST_F(CorvellTrackerTest, SetUpWaitsForTheDataConsentThenStartsWithTheGoogleKey) {
    CorvellTracker::Start();
    // Start only hooks the tracker up; without the data consent not even the debug setting reaches
    // the kit.
    EXPECT_TRUE(kit.Sent().empty());
    SDK::DataConsent().SetValue(true);
    ASSERT_TRUE(kit.Started());
    // The order counts: the anonymising choice is made before the kit is initialised and started,
    // so the kit never runs without it.
    EXPECT_EQ(Sent(), (std::vector<std::string>{"sdk_debug", "sdk_anonymize_user", "sdk_init", "sdk_start"}));
    const Call* init = Last("sdk_init");
    // The kit records the key masked, so only its ending can be compared.
    EXPECT_EQ(init->values, (AttributionValues{{"dev_key", "****91ab"}, {"app_id", "com.hollowmere.game"}}));
    EXPECT_EQ(kit.Receiver(), CorvellTracker::Instance()->Callbacks());
    EXPECT_EQ(Prop("CorvellId"), kit.GetDeviceId());
    EXPECT_TRUE(log->Contains(LogLevel::Info, "[CorvellTracker] setting up corvell tracker"));
}

// Android tries the google key, then the android key, then the common one, passing over a blank
// entry: with google blank and android filled in, "android" wins. Other ignores the google key
// even when it is present. With nothing configured the result is empty instead of a blank key.
TEST_F(CorvellTrackerTest, TheDevKeyIsThePlatformsOwnElseTheCommonOne) {
    struct Case {
        std::vector<ConfigItem> items;
        CorvellTracker::Platform platform;
        std::optional<std::string> key;
    } cases[] = {
        {{{"dev_key", "common"}, {"dev_key_google", "google"}, {"dev_key_android", "android"}},
         CorvellTracker::Platform::Android,
         "google"},
        {{{"dev_key", "common"}, {"dev_key_google", ""}, {"dev_key_android", "android"}},
         CorvellTracker::Platform::Android,
         "android"},
        {{{"dev_key", "common"}, {"dev_key_google", ""}, {"dev_key_android", ""}},
         CorvellTracker::Platform::Android,
         "common"},
        {{{"dev_key", "common"}, {"dev_key_ios", "ios"}}, CorvellTracker::Platform::IOS, "ios"},
        {{{"dev_key", "common"}, {"dev_key_google", "google"}}, CorvellTracker::Platform::Other, "common"},
        {{}, CorvellTracker::Platform::Android, std::nullopt},
    };
    // Each case installs a whole new config, so no key carries over from the case before.
    for (const Case& c : cases) {
        auto config = std::make_unique<Config>();
        config->serialisedData = {{{"attribution", "corvell"}, c.items}};
        Config::SetInstanceForTests(std::move(config));
        EXPECT_EQ(CorvellTracker::CorvellDevKey(c.platform), c.key) << c.key.value_or("none");
    }
}

TEST_F(CorvellTrackerTest, TheAgeAnswerIsSentAtEverySetUpAndOnEveryChange) {
    StartTracker();  // no answer yet: not known to be 13 or older
    EXPECT_EQ(Last("sdk_anonymize_user")->values, (AttributionValues{{"on", "true"}}));
    SDK::Age13OrAboveConsent().SetValue(true);
    EXPECT_EQ(Last("sdk_anonymize_user")->values, (AttributionValues{{"on", "false"}}));
    SDK::Age13OrAboveConsent().SetValue(false);
    EXPECT_EQ(Last("sdk_anonymize_user")->values, (AttributionValues{{"on", "true"}}));

    // A later run with the under-13 answer stored: anonymised from the start.
    CorvellTracker::ResetForTests();
    CorvellTracker::UseKit(&kit);
    StartTracker();
    // The first run sent three, one at set-up and one for each change, and the second set-up sent
    // one. The kit is the same throughout, so its list covers both runs.
    EXPECT_EQ(Count("sdk_anonymize_user"), 4);
    EXPECT_EQ(Last("sdk_anonymize_user")->values, (AttributionValues{{"on", "true"}}));
}

TEST_F(CorvellTrackerTest, OrganicConversionDataIsAnnouncedOnceAndANewNetworkAgain) {
    StartTracker();
    Drain();  // the kit answers an install without attribution
    EXPECT_EQ(std::count(bus.begin(), bus.end(), "attribution_set"), 1);
    // The announcement goes to the kit as well as to the bus, with the network among its values.
    const Call* organic = Last("attribution_set");
    ASSERT_NE(organic, nullptr);
    EXPECT_NE(std::find(organic->values.begin(), organic->values.end(),
                        std::pair<std::string, std::string>("network", "organic")),
              organic->values.end());
    EXPECT_EQ(Prop("attribution_network"), "organic");
    EXPECT_EQ(prefs.GetString(CorvellTracker::CurrentNetworkKey, ""), "organic");

    // Organic is already the stored network, so repeating it announces nothing.
    Callbacks().onConversionDataSuccess(R"({"install_status":"organic"})");
    EXPECT_EQ(std::count(bus.begin(), bus.end(), "attribution_set"), 1);

    // The media source becomes the network. "rallynet" differs from the stored "organic", so it is
    // announced again and stored in its place.
    Callbacks().onConversionDataSuccess(R"({"media_source":"rallynet","campaign":"spring"})");
    EXPECT_EQ(std::count(bus.begin(), bus.end(), "attribution_set"), 2);
    EXPECT_EQ(Prop("attribution_network"), "rallynet");
    EXPECT_EQ(Prop("attribution_campaign"), "spring");
    EXPECT_EQ(prefs.GetString(CorvellTracker::CurrentNetworkKey, ""), "rallynet");
}

TEST_F(CorvellTrackerTest, FailuresAreTrackedAndLoggedButNeverSentToTheService) {
    // The queue is not drained here, so the kit's own answer about the install cannot add an
    // attribution_set to bus.
    StartTracker();
    Callbacks().onConversionDataSuccess("not json");
    Callbacks().onConversionDataFail("timeout");
    Callbacks().onAppOpenAttributionFailure("gone");
    Callbacks().onInviteLinkGeneratedFailure("nope");
    // Unreadable data and a reported failure share the identifier conversion_failed; only the
    // logged text tells them apart.
    EXPECT_EQ(bus, (std::vector<std::string>{"conversion_failed", "conversion_failed", "attribution_failed",
                                             "invite_link_generation_failed"}));
    EXPECT_TRUE(log->Contains(LogLevel::Error, "could not deserialize conversion data - not json"));
    EXPECT_TRUE(log->Contains(LogLevel::Error, "could not retrieve conversion data - timeout"));
    EXPECT_TRUE(log->Contains(LogLevel::Error, "could not retrieve attribution data - gone"));
    EXPECT_TRUE(log->Contains(LogLevel::Error, "failed to generate invite link - nope"));
    // Still just the four calls of the set-up, so none of the failures went out.
    EXPECT_EQ(Sent(), (std::vector<std::string>{"sdk_debug", "sdk_anonymize_user", "sdk_init", "sdk_start"}));
    // Failed conversion data stores no network.
    EXPECT_FALSE(prefs.HasKey(CorvellTracker::CurrentNetworkKey));
}

TEST_F(CorvellTrackerTest, APurchaseIsTheStandardEventWithARevenuePointInAnyCulture) {
    StartTracker();
    // This culture writes decimals with a comma, so formatting by culture would send "1,99". The
    // kit has to get "1.99".
    const hm::core::ScopedCulture german(hm::core::Culture{"de-DE", ","});
    auto purchase = std::make_shared<IapTransactionDidSucceed>();
    purchase->PriceSku = "android.gems";
    purchase->Price = 1.99;
    purchase->CurrencyCode = "EUR";
    SDK::Track(purchase);
    const Call* sent = Last("purchase");
    ASSERT_NE(sent, nullptr);
    // The test sets no quantity, so the 1 is the default. The values are compared as an ordered
    // list.
    EXPECT_EQ(sent->values,
              (AttributionValues{
                  {"currency", "EUR"}, {"revenue", "1.99"}, {"quantity", "1"}, {"content_type", "category_a"}}));

    // The custom name LevelUp arrives at the kit as level_up.
    SDK::Track(std::make_shared<CustomEvent>("LevelUp"));
    EXPECT_NE(Last("level_up"), nullptr);
}

TEST_F(CorvellTrackerTest, FailedResponsesAreTrackedOnlyInADevelopmentBuild) {
    for (const bool development : {true, false}) {
        bus.clear();
        CorvellTracker::ResetForTests();
        CorvellTracker::UseKit(&kit);
        // Created directly instead of through Start, because this call takes the development flag.
        auto tracker = BaseTracker::Create<CorvellTracker>(development);
        SDK::DataConsent().SetValue(true);
        using Kind = hm::sdk::AttributionResponse::Kind;
        // One success and two failures of different kinds. A development build tracks a single
        // event for the three, so a failing code alone is not enough to be tracked.
        kit.Responses().Invoke({Kind::Request, 200, ""});
        kit.Responses().Invoke({Kind::Request, 503, "unavailable"});
        kit.Responses().Invoke({Kind::InApp, 500, "in-app"});
        EXPECT_EQ(std::count(bus.begin(), bus.end(), "corvell_response_error"), development ? 1 : 0) << development;
        // The error stays on the bus even in the development round. Sending it could bring another
        // failed response, and so another event.
        EXPECT_EQ(Last("corvell_response_error"), nullptr);
    }
}

}  // namespace
}  // namespace Quenmark
