/*
 * Tests a store that keeps its purchases in a local file. A purchase goes from InitiatePurchase to
 * the scripted confirmer, which plays the player, and then to the listener. If the listener
 * answers Complete it is settled; if it answers Pending or throws, the purchase is delivered again
 * at the next start. Start stands for a restart of the program by putting a new store over the
 * same file, and Buy runs one purchase and returns the events it caused.
 */
#include "platform/sdk/LocalInAppStore.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "tests/support/TempDir.h"

namespace hm::sdk {
namespace {

// Writes each callback down as a line of text. The fields answer and throwOnDelivery let a test
// choose how a delivery ends.
struct RecordingListener : IStoreListener {
    std::vector<std::string> events;
    ProcessingResult answer = ProcessingResult::Complete;
    bool throwOnDelivery = false;
    // Copies, so a delivered product can still be examined after its store has been replaced.
    std::vector<StoreProduct> delivered;

    void OnInitialized() override { events.push_back("initialized"); }
    void OnInitializeFailed(InitializationFailureReason reason, const std::string&) override {
        events.push_back("initialize failed " + std::string(ToString(reason)));
    }
    ProcessingResult ProcessPurchase(const StoreProduct& product) override {
        events.push_back("delivered " + product.id);
        delivered.push_back(product);
        // Thrown after the delivery was written down, so a test sees that it happened although no
        // answer was returned.
        if (throwOnDelivery) throw std::runtime_error("crash while granting");
        return answer;
    }
    void OnPurchaseFailed(const StoreProduct& product, PurchaseFailureReason reason) override {
        events.push_back("failed " + product.id + " " + std::string(ToString(reason)));
    }
};

// Each product stands for a case: a consumable with no currency given, a non-consumable with its
// own store id and currency, a subscription, and one that is listed but cannot be bought.
std::vector<CatalogueProduct> Catalogue() {
    return {
        {.id = "gems", .type = ProductType::Consumable, .price = *Decimal::Parse("4.99"), .localizedTitle = "Gems"},
        {.id = "noads",
         .storeSpecificId = "com.example.noads",
         .type = ProductType::NonConsumable,
         .price = *Decimal::Parse("2.99"),
         .isoCurrencyCode = "EUR"},
        {.id = "vip", .type = ProductType::Subscription, .price = *Decimal::Parse("9.99")},
        {.id = "retired", .type = ProductType::Consumable, .availableToPurchase = false},
    };
}

// store is the last member and so is destroyed first, while the confirmer and listener handed to
// it still exist.
struct Store : ::testing::Test {
    test::TempDir dir;
    std::filesystem::path file = dir / kStorePurchasesFileName;
    ScriptedPurchaseConfirmer confirmer;
    RecordingListener listener;
    std::unique_ptr<LocalInAppStore> store;

    void SetUp() override { Start(); }
    // A new run: a fresh store and listener over the same file.
    void Start() {
        // Only the records are cleared; answer and throwOnDelivery carry over into the new run
        // unless the test changes them.
        listener.events.clear();
        listener.delivered.clear();
        // The new store is constructed before the assignment destroys the old one, so for a moment
        // both exist over the same file.
        store = std::make_unique<LocalInAppStore>(file, confirmer);
        store->Initialize(Catalogue(), listener);
    }
    // The events are cleared first, so the result holds this purchase alone. The decision is
    // queued even when the store turns the purchase down without asking the confirmer.
    std::vector<std::string> Buy(const std::string& id, PurchaseDecision decision = PurchaseDecision::Confirm) {
        listener.events.clear();
        confirmer.script.push_back({decision});
        store->InitiatePurchase(id);
        return listener.events;
    }
    using Events = std::vector<std::string>;
};

TEST_F(Store, ShowsTheCatalogueWithPricesOnceInitialized) {
    EXPECT_EQ(listener.events, (Events{"initialized"}));
    const StoreProduct* gems = store->WithId("gems");
    ASSERT_NE(gems, nullptr);
    // With no currency code the price gets a dollar sign in front; a given code goes behind it, as
    // in "2.99 EUR" below.
    EXPECT_EQ(gems->metadata.localizedPriceString, "$4.99");
    EXPECT_EQ(gems->metadata.localizedPrice.ToString(), "4.99");
    EXPECT_EQ(gems->metadata.localizedTitle, "Gems");
    EXPECT_FALSE(gems->hasReceipt);
    EXPECT_EQ(store->WithId("noads")->metadata.localizedPriceString, "2.99 EUR");
    EXPECT_EQ(store->WithId("noads")->storeSpecificId, "com.example.noads");
    // The retired product is counted too: it can be looked up but not bought.
    EXPECT_EQ(store->All().size(), 4u);
    EXPECT_EQ(store->WithId("unknown"), nullptr);
    EXPECT_THROW(store->Initialize(Catalogue(), listener), core::InvalidOperationException);

    RecordingListener other;
    LocalInAppStore empty(dir / "other.json", confirmer);
    // Looking up a product before Initialize gives null rather than an exception.
    EXPECT_EQ(empty.WithId("gems"), nullptr);
    // An empty catalogue is reported to the listener as a failure, and the store stays
    // uninitialized.
    empty.Initialize({}, other);
    EXPECT_EQ(other.events, (Events{"initialize failed NoProductsAvailable"}));
    EXPECT_FALSE(empty.IsInitialized());
}

TEST_F(Store, EachDecisionOfThePlayerGivesItsAnswer) {
    EXPECT_EQ(Buy("gems", PurchaseDecision::Cancel), (Events{"failed gems UserCancelled"}));
    EXPECT_EQ(Buy("gems", PurchaseDecision::Fail), (Events{"failed gems PaymentDeclined"}));
    ASSERT_TRUE(store->LastPurchaseFailure());
    EXPECT_EQ(store->LastPurchaseFailure()->storeErrorCode, "PaymentDeclined");
    // An unanswered purchase causes no event but stays open, which blocks the next one for gems.
    // The block is per product, so noads still goes through.
    EXPECT_EQ(Buy("gems", PurchaseDecision::Never), Events{});
    EXPECT_EQ(Buy("gems"), (Events{"failed gems ExistingPurchasePending"})) << "the first still waits";
    EXPECT_EQ(Buy("noads"), (Events{"delivered noads"}));
    EXPECT_EQ(Buy("unknown"), (Events{"failed unknown ProductUnavailable"}));
    EXPECT_EQ(Buy("retired"), (Events{"failed retired ProductUnavailable"}));
    // Seven purchases but four questions: the second gems purchase while one is open, the unknown
    // product and the retired one are refused before the player is asked.
    EXPECT_EQ(confirmer.asked, (std::vector<std::string>{"gems", "gems", "gems", "noads"}));
}

TEST_F(Store, ADeliveredPurchaseCarriesAReceipt) {
    Buy("noads");
    ASSERT_EQ(listener.delivered.size(), 1u);
    const auto& product = listener.delivered[0];
    ASSERT_TRUE(product.hasReceipt);
    // The receipt is JSON nested as text: Payload is a string holding JSON, and its json field is
    // again such a string, so three parses are needed to reach the purchase data.
    const auto receipt = nlohmann::json::parse(product.receipt);
    EXPECT_EQ(receipt["Store"], "LocalStore");
    EXPECT_EQ(receipt["TransactionID"], product.transactionId);
    const auto payload = nlohmann::json::parse(receipt["Payload"].get<std::string>());
    const auto data = nlohmann::json::parse(payload["json"].get<std::string>());
    // The innermost data names the product by its store-specific id, not by the catalogue id
    // "noads".
    EXPECT_EQ(data["productId"], "com.example.noads");
    EXPECT_EQ(payload["signature"], "");
}

TEST_F(Store, OwnedProductsStayOwnedAcrossRunsAndComeBackOnRestore) {
    Buy("noads");
    Buy("vip");
    Buy("gems");
    EXPECT_FALSE(store->WithId("gems")->hasReceipt) << "a consumed purchase leaves nothing owned";
    EXPECT_EQ(store->GetSubscriptionState("vip"), SubscriptionState::Subscribed);
    // A non-consumable that is already owned is refused without a second delivery.
    EXPECT_EQ(Buy("noads"), (Events{"failed noads DuplicateTransaction"}));

    Start();
    EXPECT_EQ(listener.events, (Events{"initialized"})) << "confirmed purchases are not delivered again";
    EXPECT_TRUE(store->WithId("noads")->hasReceipt);
    EXPECT_EQ(store->GetSubscriptionState("vip"), SubscriptionState::Subscribed);
    // Gems are a consumable, so a subscription state does not apply to them.
    EXPECT_EQ(store->GetSubscriptionState("gems"), SubscriptionState::Unsupported);
    bool restored = false;
    // The callback has already run when the call returns, which is why restored can be checked on
    // the next line.
    store->RestoreTransactions([&](bool ok, const std::string&) { restored = ok; });
    EXPECT_TRUE(restored);
    // Restoring delivers what is owned, in the order it was bought. The gems were consumed and so
    // do not come back.
    EXPECT_EQ(listener.events, (Events{"initialized", "delivered noads", "delivered vip"}));
}

TEST_F(Store, AnUnconfirmedPurchaseIsDeliveredAgainAtEveryStartUntilConfirmed) {
    listener.answer = ProcessingResult::Pending;
    EXPECT_EQ(Buy("gems"), (Events{"delivered gems"}));
    EXPECT_EQ(Buy("gems"), (Events{"failed gems ExistingPurchasePending"}));
    // Taken as a copy because Start clears the delivered list.
    const std::string transaction = listener.delivered.at(0).transactionId;

    Start();
    EXPECT_EQ(listener.events, (Events{"initialized", "delivered gems"}));
    EXPECT_EQ(listener.delivered.at(0).transactionId, transaction) << "the same purchase, not a new one";
    // The delivery at this start was answered with Pending again, so the purchase stays open until
    // this explicit confirmation.
    store->ConfirmPendingPurchase("gems");

    listener.answer = ProcessingResult::Complete;
    Start();
    EXPECT_EQ(listener.events, (Events{"initialized"}));
    // A confirmed consumable leaves no record at all, whereas an owned product would stay in the
    // list.
    EXPECT_TRUE(store->Transactions().empty());
}

TEST_F(Store, APurchaseInterruptedWhileBeingGrantedIsDeliveredAtTheNextStart) {
    listener.throwOnDelivery = true;
    // The exception passes through the store to the caller. The purchase must be in the file
    // before the listener is called, or the next start could not deliver it.
    EXPECT_THROW(Buy("noads"), std::runtime_error);
    listener.throwOnDelivery = false;
    Start();
    EXPECT_EQ(listener.events, (Events{"initialized", "delivered noads"}));
    // The start before this one delivered and settled the purchase; this second one proves that it
    // does not come back.
    Start();
    EXPECT_EQ(listener.events, (Events{"initialized"}));
    EXPECT_TRUE(store->WithId("noads")->hasReceipt);
}

TEST_F(Store, ADamagedPurchasesFileIsReportedAndSetAsideAndTheStoreStillWorks) {
    // Four kinds of damage: text cut off in the middle, text that is not JSON, a version other
    // than 1, and a transaction with an unknown state.
    for (const char* damaged :
         {"{\"version\": 1, \"transactions\": [{\"productId\": \"noads\", \"transac", "not json",
          "{\"version\": 2, \"transactions\": []}",
          "{\"version\": 1, \"transactions\": [{\"productId\": \"noads\", \"transactionId\": \"t\","
          " \"receipt\": \"\", \"state\": \"spent\"}]}"}) {
        { std::ofstream(file, std::ios::binary) << damaged; }
        // A new capture for each case, so the count of one error belongs to this file alone. The
        // stream above is a temporary and has been closed, and so written out, before Start reads
        // the file.
        core::ScopedLogCapture capture;
        Start();
        EXPECT_EQ(listener.events, (Events{"initialized"})) << damaged;
        EXPECT_FALSE(store->FileProblem().empty()) << damaged;
        EXPECT_EQ(capture->Count(core::LogLevel::Error), 1u) << damaged;
        EXPECT_TRUE(std::filesystem::exists(file.string() + ".corrupt")) << damaged;
        EXPECT_FALSE(store->WithId("noads")->hasReceipt);
        // The store must be usable again after the damage: with the old content set aside, noads
        // counts as not owned and can be bought.
        EXPECT_EQ(Buy("noads"), (Events{"delivered noads"})) << damaged;
        std::filesystem::remove(file);
    }
}

TEST_F(Store, PurchasesOfProductsNoLongerListedAreKept) {
    Buy("noads");
    RecordingListener other;
    LocalInAppStore smaller(file, confirmer);
    core::ScopedLogCapture capture;
    // The file still holds noads but this catalogue lists only gems. The store logs the mismatch
    // and keeps the record, since dropping it would lose a purchase if the product were listed
    // again.
    smaller.Initialize({{.id = "gems"}}, other);
    EXPECT_TRUE(capture->ContainsFragment("no longer lists"));
    EXPECT_EQ(smaller.Transactions().size(), 1u);
}

TEST(StorePurchaseFile, RoundTripsAndRejectsWhatBreaksARule) {
    const std::vector<StoreTransaction> transactions = {{"noads", "t1", "{\"Store\":\"LocalStore\"}", false},
                                                        {"gems", "t2", "", true}};
    std::vector<StoreTransaction> read;
    std::string problem;
    ASSERT_TRUE(ParseStorePurchases(FormatStorePurchases(transactions), read, problem)) << problem;
    EXPECT_EQ(read, transactions);

    // An id of 201 characters is longer than the parser accepts.
    const std::string longId(201, 'x');
    // In order: no transactions list, an entry that is not an object, an empty product id, the
    // overlong id, and a version given as text instead of a number.
    for (const std::string& bad : {std::string("{\"version\":1}"), std::string("{\"version\":1,\"transactions\":[3]}"),
                                   std::string("{\"version\":1,\"transactions\":[{\"productId\":\"\",\"transactionId\":"
                                               "\"t\",\"receipt\":\"\",\"state\":\"owned\"}]}"),
                                   "{\"version\":1,\"transactions\":[{\"productId\":\"" + longId +
                                       "\",\"transactionId\":\"t\",\"receipt\":\"\",\"state\":\"owned\"}]}",
                                   std::string("{\"version\":\"1\",\"transactions\":[]}")}) {
        // Emptied each time, so a text found afterwards was written by this call.
        problem.clear();
        EXPECT_FALSE(ParseStorePurchases(bad, read, problem)) << bad;
        EXPECT_FALSE(problem.empty()) << bad;
        // read still holds the list from the round trip, so the parser may write its output only
        // once the whole input has passed.
        EXPECT_EQ(read, transactions) << "unchanged on failure";
    }
}

}  // namespace
}  // namespace hm::sdk
