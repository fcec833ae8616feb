/*
 * Follows events from SDK::Track to the trackers that receive them. An event waits until the kit
 * has started and the tracker is ready, then arrives with a snake-case name, flattened data and
 * the properties changed since the last delivery. A FakeTracker notes its deliveries, so tests
 * compare names, JSON text and property maps, often by position. Purchases also update the spend
 * totals, partly through a currency service that answers over the web, and those tests run frames
 * until the answer is in. SDK state is shared by the process, so a test that loops over cases
 * resets it and hands back preferences and configuration.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/sdk/FakeAnalyticsTransport.h"
#include "publisher/core/device/DeviceInfo.h"
#include "publisher/core/device/InvariantDateText.h"
#include "publisher/core/events/CustomEvent.h"
#include "publisher/core/events/EventsBlacklist.h"
#include "publisher/core/events/IapEvents.h"
#include "publisher/core/events/RecordingTracker.h"
#include "publisher/core/events/SdkEvents.h"
#include "publisher/core/properties/Properties.h"
#include "publisher/core/web/DovikCurrencyService.h"
#include "tests/publisher/FakeTracker.h"
#include "tests/publisher/PublisherWebFixture.h"

namespace Quenmark {
namespace {

using test::FakeTracker;

class EventBusTest : public test::PublisherWebFixture {
protected:
    // Creating a tracker is enough to have it receive tracked events. It is made ready at once, so
    // in most tests only the start of the kit holds events back.
    std::shared_ptr<FakeTracker> NewTracker(const std::string& name = "FakeTracker") {
        auto tracker = BaseTracker::Create<FakeTracker>(name);
        tracker->BecomeReady();
        return tracker;
    }
    static std::shared_ptr<CustomEvent> Custom(const std::string& name) { return std::make_shared<CustomEvent>(name); }
};

TEST_F(EventBusTest, EventsWaitForTheStartAndTheFirstCarriesThePropertiesSetBefore) {
    // The tracker is ready long before the start, so the early event can only be waiting for the
    // kit.
    auto tracker = NewTracker();
    SDK::Track(Custom("EarlyHook"));  // as another load-time hook might, before the kit starts
    // Consents come before the start, since device_country is reported only with a yes on the age.
    GiveConsents();
    StartKit();
    ASSERT_GE(tracker->events.size(), 3u);
    EXPECT_EQ(tracker->Names()[0], "early_hook");
    EXPECT_EQ(tracker->Names()[1], "app_launch");
    EXPECT_EQ(tracker->Names()[2], "package_versions");
    // The device facts were filled before the first delivery, so it reports them.
    const PropertyMap& first = tracker->changedProps.at(0);
    EXPECT_EQ(std::get<std::string>(first.at("game_bundle_id")), "com.hollowmere.test");
    EXPECT_EQ(std::get<std::string>(first.at("device_country")), "DE") << "the age consent is given";
    EXPECT_TRUE(tracker->changedProps.at(1).empty()) << "each change is reported once";
    EXPECT_EQ(tracker->events[1].data["install_id"], DeviceInfo::InstallId());
    EXPECT_EQ(tracker->events[1].data["first_launch"], true);

    // "package_versions": the kit's packages and the engine's purchasing package, shortened.
    EXPECT_EQ(tracker->events[2].data.dump(),
              R"({"com.hollowmere.engine.purchasing":"4.2.0","com.quenmark.sdk.ads":"3.2.0",)"
              R"("com.quenmark.sdk.attribution":"2.8.0b.2","com.quenmark.sdk.core":"3.2.1",)"
              R"("com.quenmark.sdk.purchasing":"3.1.4","com.quenmark.sdk.support":"1.6.0p.3"})");

    SDK::StartSDK();  // a second start does nothing
    // A few more frames give a wrongly repeated launch or session event the chance to show up
    // before the counts are taken.
    RunFrames(2);
    const std::vector<std::string> names = tracker->Names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "app_launch"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "session_start"), 1);
}

TEST_F(EventBusTest, NamesBecomeSnakeCaseAndEventsWithoutANameAreDropped) {
    auto tracker = NewTracker();
    SDK::CompleteStarted();
    SDK::Track(Custom("LevelUp"));
    // The blank name is logged when the event is made and again when a tracker refuses it.
    SDK::Track(Custom("   "));
    SDK::Track(nullptr);
    EXPECT_TRUE(
        log->Contains(hm::core::LogLevel::Error, "[CustomEvent] Attempt to create custom event with empty/null name."));
    EXPECT_TRUE(log->Contains(hm::core::LogLevel::Error, "[BaseTracker] Event with empty name will not be tracked."));
    EXPECT_EQ(tracker->Names(), (std::vector<std::string>{"level_up"}));
    // Two maps for one delivered event: the nameless one still brings a map, the null one brings
    // nothing.
    EXPECT_EQ(tracker->changedProps.size(), 2u) << "the nameless event still hands on the changed properties";
    // The pre-release word shrinks to its first letter and the hyphen goes, so "-preview.3"
    // becomes "p.3". A plain version stays as it is.
    EXPECT_EQ(SDK::GetShortenVersion("1.2.0-preview.3"), "1.2.0p.3");
    EXPECT_EQ(SDK::GetShortenVersion("2.0.0-alpha.1"), "2.0.0a.1");
    EXPECT_EQ(SDK::GetShortenVersion("3.1.4"), "3.1.4");
}

TEST_F(EventBusTest, MutedEventsReachNoTrackerOrOnlyTheOthers) {
    struct Case {
        const char* entry;
        bool corvellGets, otherGets;
    };
    // A bare event name mutes the event for all trackers. With a hyphen and a tracker name after
    // it, only that tracker is muted.
    for (const Case& c : {Case{"focus_out", false, false}, Case{"focus_out-CorvellTracker", false, true}}) {
        SCOPED_TRACE(c.entry);
        Config::LocalSettings().SetBlackListedEvents({c.entry});
        // The muted list is reset after the setting has changed, so that this round works with its
        // own entry and not with the one before.
        EventsBlacklist::ResetForTests();
        auto corvell = NewTracker("CorvellTracker");
        auto other = NewTracker("OtherTracker");
        SDK::CompleteStarted();
        // Leaves a changed property waiting. Its text differs from round to round, so a value left
        // over from the other case would be noticed.
        SDK::Properties().SetDeviceModel(std::string(c.entry));
        SDK::Track(std::make_shared<FocusOut>());
        SDK::Track(std::make_shared<FocusIn>());
        const auto got = [](const FakeTracker& t) {
            const std::vector<std::string> names = t.Names();
            return std::count(names.begin(), names.end(), "focus_out") > 0;
        };
        EXPECT_EQ(got(*corvell), c.corvellGets);
        EXPECT_EQ(got(*other), c.otherGets);
        EXPECT_EQ(corvell->Names().back(), "focus_in");
        // The change is reported once, with the first event delivered: focus_out unless it is
        // muted for all, then focus_in.
        EXPECT_EQ(std::get<std::string>(corvell->changedProps.at(0).at("device_model")), c.entry);
        // When focus_out is muted for Corvell alone, the event still goes out and Corvell still
        // gets its property map, which makes two with focus_in. Muted for all, it hands on
        // nothing.
        EXPECT_EQ(corvell->changedProps.size(), c.otherGets ? 2u : 1u);
        // Drops the trackers and settings of this round. The fixture prepared the store and
        // configuration only once, so both are supplied again for the next one.
        SDK::ResetForTests();
        SDK::UsePreferencesForTests(&prefs);
        Config::SetInstanceForTests(TestConfig(server.Url()));
    }
}

TEST_F(EventBusTest, EconomyChangesAreFlattenedFromObjectsAndFromTheEventsJson) {
    auto tracker = NewTracker();
    SDK::CompleteStarted();
    EconomyChange reward({"starter"});
    reward.Add(EconomyItem("currency", "gems", 100, {{"Source", "shop"}}));
    // The name "Reward" does not appear in the output: the change is spread over fixed economy
    // keys, which come before the ordinary properties.
    SDK::Track(std::make_shared<CustomEvent>(
        "RewardGiven", EventProperties{{"Reward", EconomyChange(reward)}, {"LevelNumber", nlohmann::ordered_json(3)}}));

    auto purchase = std::make_shared<IapTransactionDidProcess>();
    purchase->PriceSku = "gems_pile";
    purchase->EconomyChange = reward;
    purchase->Price = 1.99;
    SDK::Track(purchase);

    ASSERT_EQ(tracker->events.size(), 2u);
    // An item's key joins type and name, as in currency_gems, and its custom data hangs below that
    // with a lower-case key.
    const std::string flattened = R"("economy_offer_id":"starter","economy_change.currency_gems":100,)"
                                  R"("economy_change.currency_gems.source":"shop",)"
                                  R"("economy_types":["currency"],"economy_names":["gems"])";
    EXPECT_EQ(tracker->events[0].data.dump(), "{" + flattened + R"(,"level_number":3})");
    EXPECT_EQ(tracker->events[1].name, "iap_transaction_did_process");
    // In a purchase the flattened keys take the place of the economy field, between currency_code
    // and price, so the order of the other fields is kept.
    EXPECT_EQ(tracker->events[1].data.dump(),
              R"({"price_sku":"gems_pile","offer_sku":"","transaction_id":"","receipt":"","currency_code":"",)" +
                  flattened + R"(,"price":1.99,"featured":false})");

    // No economy change still gives the two lists.
    EventData empty = EventData::object();
    // A null change adds nothing at all, unlike an empty one, which writes both lists.
    BaseTracker::SerializeEconomyChange(empty, nullptr);
    EXPECT_TRUE(empty.empty());
    const EconomyChange none;
    BaseTracker::SerializeEconomyChange(empty, &none);
    EXPECT_EQ(empty.dump(), R"({"economy_types":[],"economy_names":[]})");
}

TEST_F(EventBusTest, APurchaseCountsAndItsDollarsAddToTheTotals) {
    auto tracker = NewTracker();
    Start();
    SDK::CompleteStarted();
    auto Purchase = [](double price, const char* currency) {
        auto done = std::make_shared<IapTransactionDidSucceed>();
        done->Price = price;
        done->CurrencyCode = currency;
        return done;
    };
    SDK::DataConsent().SetValue(true);
    Properties& props = SDK::Properties();
    // Starts from 12 so that the drop to 0 caused by the purchase counts as a change and is
    // reported.
    props.SetDaysSinceLastPurchase(12);
    // The lower-case code is still taken as dollars, so the full 4.99 is added without asking the
    // service.
    SDK::Track(Purchase(4.99, "usd"));
    EXPECT_EQ(props.UserTotalPurchases(), 1);
    EXPECT_DOUBLE_EQ(props.UserTotalSpend(), 4.99);
    EXPECT_EQ(props.LastPurchaseDate(), "03/11/2024 12:00:00");
    EXPECT_EQ(std::get<std::int32_t>(tracker->changedProps.back().at("days_since_last_purchase")), 0);
    EXPECT_DOUBLE_EQ(std::get<double>(tracker->changedProps.back().at("user_total_spend")), 4.99)
        << "a known rate converts at once, so the event carries the totals";

    SDK::Track(Purchase(100, "EUR"));  // the rate comes from the service: 100 / 0.92
    // The purchase may be counted before its rate arrives, so the wait also asks for a highest
    // spend above 100, which only the converted amount can give.
    ASSERT_TRUE(RunUntil([&] { return props.UserTotalPurchases() == 2 && props.UserHighestSpend() > 100; }));
    // 100 divided by 0.92 is 108.6957, which is rounded to cents before it is added.
    EXPECT_DOUBLE_EQ(props.UserTotalSpend(), 4.99 + 108.7);
    EXPECT_DOUBLE_EQ(props.UserHighestSpend(), 108.7);

    // A currency the service does not know still counts the purchase, but not its amount.
    SDK::Track(Purchase(7, "XTS"));
    // No total changes for this currency, so the logged message is the only sign that the answer
    // has come.
    ASSERT_TRUE(RunUntil([&] { return log->ContainsFragment("The purchase in 'XTS' is not in the spend totals"); }));
    EXPECT_EQ(props.UserTotalPurchases(), 3);
    EXPECT_DOUBLE_EQ(props.UserTotalSpend(), 4.99 + 108.7);
}

TEST_F(EventBusTest, TrackersWaitUntilReadyAndDropEverythingOnceTheyWillNeverBe) {
    // Neither tracker is ready yet, so both events below have to be kept for them.
    auto late = BaseTracker::Create<FakeTracker>("LateTracker");
    auto broken = BaseTracker::Create<FakeTracker>("BrokenTracker");
    SDK::CompleteStarted();
    SDK::Track(Custom("First"));
    SDK::Track(Custom("Second"));
    EXPECT_TRUE(late->events.empty());
    EXPECT_EQ(late->setUps, 0) << "set-up waits for the data consent";
    // The consent starts the set-up but does not make the tracker ready. Delivery begins with
    // BecomeReady and keeps the order of tracking.
    SDK::DataConsent().SetValue(true);
    EXPECT_EQ(late->setUps, 1);
    late->BecomeReady();
    EXPECT_EQ(late->Names(), (std::vector<std::string>{"first", "second"}));
    // Drops what was waiting, changed properties included, and later events are no longer kept
    // either.
    broken->NeverReady();
    SDK::Track(Custom("Third"));
    EXPECT_TRUE(broken->events.empty());
    EXPECT_TRUE(broken->changedProps.empty());
    EXPECT_EQ(late->Names().back(), "third");
}

TEST_F(EventBusTest, ACustomHandlerTakesItsClassWithTheReceiptNormalized) {
    auto tracker = NewTracker();
    std::vector<std::string> receipts;
    // Handlers are found by the class of the event, which is what makes the static_cast inside
    // valid.
    tracker->delegates[typeid(IapTransactionDidSucceed)] = [&](const std::shared_ptr<Event>& e, const PropertyMap&) {
        receipts.push_back(static_cast<const IapTransactionDidSucceed&>(*e).Receipt);
    };
    SDK::CompleteStarted();
    // The first receipt is a full store wrapper and is replaced by its Payload. The second has an
    // empty TransactionID and the third is not JSON, so both pass unchanged.
    for (const char* receipt : {R"({"Store":"GooglePlay","TransactionID":"t-1","Payload":"raw-payload"})",
                                R"({"Store":"GooglePlay","TransactionID":"","Payload":"raw"})", "plain-receipt"}) {
        auto done = std::make_shared<IapTransactionDidSucceed>();
        done->Receipt = receipt;
        done->CurrencyCode = "USD";
        SDK::Track(done);
    }
    EXPECT_EQ(receipts,
              (std::vector<std::string>{"raw-payload", R"({"Store":"GooglePlay","TransactionID":"","Payload":"raw"})",
                                        "plain-receipt"}));
    EXPECT_TRUE(log->Contains(hm::core::LogLevel::Warning,
                              "[QM BaseTracker] Wrong receipt parameter detected. Replacing it with Receipt.Payload"));
    EXPECT_TRUE(tracker->events.empty()) << "handled events do not go out as ordinary ones";
}

TEST_F(EventBusTest, TheRecordingTrackerWritesEveryEventToTheAnalyticsRecord) {
    auto tracker = BaseTracker::Create<RecordingTracker>();
    // The tracker is given a plain pointer to this local object, which is destroyed before the
    // tracker. It has to be detached by then, as SetRecord(nullptr) does below.
    hm::sdk::FakeAnalyticsTransport record;
    SDK::CompleteStarted();
    SDK::Properties().SetDeviceModel(std::string("desktop"));
    SDK::Track(Custom("LevelUp"));
    SDK::DataConsent().SetValue(true);
    EXPECT_TRUE(record.Records().empty()) << "nothing before the record is attached";
    // Attaching the record writes out what was waiting. Changed properties become an entry of
    // their own, ahead of the event they came with.
    tracker->SetRecord(&record);
    EXPECT_EQ(record.Names(RecordingTracker::kService), (std::vector<std::string>{"user_properties", "level_up"}));
    EXPECT_EQ(record.Records()[0].args.dump(), R"({"device_model":"desktop"})");

    // A failing write is logged and does not reach the caller of Track. The event is not written
    // again later, so the count below stays at 2.
    record.failure = "disk full";
    SDK::Track(Custom("Next"));
    EXPECT_TRUE(log->Contains(hm::core::LogLevel::Error, "[RecordingTracker] disk full"));
    record.failure.reset();
    // A null record means that none will come, so events are dropped from here on instead of being
    // kept.
    tracker->SetRecord(nullptr);
    SDK::Track(Custom("AfterClose"));
    EXPECT_EQ(record.Records().size(), 2u);

    // Without an analytics file in the run, nothing is kept waiting.
    auto unrecorded = BaseTracker::Create<RecordingTracker>();
    // This tracker never had a record. The null tells it to stop waiting, just as it did for the
    // one that was detached.
    unrecorded->SetRecord(nullptr);
    SDK::Track(Custom("Dropped"));
    EXPECT_EQ(record.Records().size(), 2u);
}

}  // namespace
}  // namespace Quenmark
