/*
 * Checks a scripted in-app store against a listener that notes each callback. Initialization and
 * purchases can be answered inside the call, held until DeliverHeld() or left unanswered, and each
 * purchase takes its outcome from a script. Deliveries can also come without a purchase call,
 * directly or through a restore. The tests compare the listener's event list, so they check order
 * as well as content.
 */
#include "platform/sdk/FakeInAppStore.h"

#include <gtest/gtest.h>

namespace hm::sdk {
namespace {

// Turns each callback into one line of text, so a single comparison covers which callbacks came,
// with what, and in which order.
struct Listener : IStoreListener {
    std::vector<std::string> events;
    // Returned for every delivery; a test changes it to act as a game that has not finished
    // granting the product.
    ProcessingResult answer = ProcessingResult::Complete;
    void OnInitialized() override { events.push_back("initialized"); }
    void OnInitializeFailed(InitializationFailureReason reason, const std::string&) override {
        events.push_back("initialize failed " + std::string(ToString(reason)));
    }
    ProcessingResult ProcessPurchase(const StoreProduct& product) override {
        events.push_back("delivered " + product.id);
        return answer;
    }
    void OnPurchaseFailed(const StoreProduct& product, PurchaseFailureReason reason) override {
        events.push_back("failed " + product.id + " " + std::string(ToString(reason)));
    }
};

using Events = std::vector<std::string>;

TEST(FakeInAppStore, PurchasesAnswerInsideTheCallLaterOrNeverAsScripted) {
    FakeInAppStore store;
    Listener listener;
    store.Initialize({{.id = "gems"}, {.id = "noads", .type = ProductType::NonConsumable}}, listener);
    // Each purchase below takes the next entry: the first is delivered, the second is cancelled
    // later, the third gets no answer and the fourth fails at once.
    store.purchaseScript = {{.outcome = FakeInAppStore::Outcome::Deliver, .mode = AnswerMode::Immediate},
                            {.outcome = FakeInAppStore::Outcome::Cancel, .mode = AnswerMode::Held},
                            {.outcome = FakeInAppStore::Outcome::Fail, .mode = AnswerMode::Never},
                            {.outcome = FakeInAppStore::Outcome::Fail,
                             .mode = AnswerMode::Immediate,
                             .failReason = PurchaseFailureReason::DuplicateTransaction}};
    store.InitiatePurchase("gems");
    EXPECT_EQ(listener.events, (Events{"initialized", "delivered gems"})) << "delivered inside the purchase call";
    store.InitiatePurchase("gems");
    store.InitiatePurchase("gems");
    store.InitiatePurchase("noads");
    EXPECT_EQ(listener.events.back(), "failed noads DuplicateTransaction");
    // Only the cancelled purchase was held, as an unanswered one leaves nothing to deliver. Its
    // event comes after that of the later "noads" purchase, so answers need not follow call order.
    EXPECT_EQ(store.DeliverHeld(), 1);
    EXPECT_EQ(listener.events.back(), "failed gems UserCancelled");
    EXPECT_EQ(listener.events.size(), 4u);
    // The script is used up, and an id that is not in the catalog fails by itself.
    store.InitiatePurchase("missing");
    EXPECT_EQ(listener.events.back(), "failed missing ProductUnavailable");
    EXPECT_EQ(store.calls.front(), "Initialize");
    EXPECT_EQ(store.calls.back(), "InitiatePurchase missing");
}

TEST(FakeInAppStore, InitializationFailsOrWaitsAndRestoreRedeliversOwnedProducts) {
    FakeInAppStore failing;
    Listener listener;
    failing.initializeFailure = InitializationFailureReason::AppNotKnown;
    failing.Initialize({{.id = "gems"}}, listener);
    EXPECT_EQ(listener.events, (Events{"initialize failed AppNotKnown"}));
    // The product was listed, but a failed initialization makes the whole store unavailable, and
    // that reason is the one reported.
    failing.InitiatePurchase("gems");
    EXPECT_EQ(listener.events.back(), "failed gems PurchasingUnavailable");

    FakeInAppStore store;
    Listener other;
    store.initializeMode = AnswerMode::Held;
    store.Initialize(
        {{.id = "noads", .type = ProductType::NonConsumable}, {.id = "vip", .type = ProductType::Subscription}}, other);
    EXPECT_FALSE(store.IsInitialized());
    store.DeliverHeld();
    EXPECT_TRUE(store.IsInitialized());
    // Makes the product owned without a delivery, so it first reaches the listener through the
    // restore.
    store.SetReceipt("noads", "{}");
    other.answer = ProcessingResult::Pending;
    // Arrives without InitiatePurchase, and the listener's Pending answer is noted in
    // processingResults.
    store.DeliverPurchase("vip");
    EXPECT_EQ(store.processingResults, (std::vector<ProcessingResult>{ProcessingResult::Pending}));
    bool ok = false;
    store.RestoreTransactions([&](bool succeeded, const std::string&) { ok = succeeded; });
    EXPECT_TRUE(ok);
    // "vip" appears twice: once from the direct delivery and once from the restore, which sends it
    // again after the Pending answer.
    EXPECT_EQ(other.events, (Events{"initialized", "delivered vip", "delivered noads", "delivered vip"}));
    // A state set here decides the answer, even though "vip" has been delivered.
    store.subscriptionStates["vip"] = SubscriptionState::NotSubscribed;
    EXPECT_EQ(store.GetSubscriptionState("vip"), SubscriptionState::NotSubscribed);
}

}  // namespace
}  // namespace hm::sdk
