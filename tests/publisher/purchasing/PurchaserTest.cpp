/*
 * Follows purchases through Purchaser from the call to the store's answer, the validation
 * handlers, the confirmation and the tracked events. Most tests subscribe handlers, initialize
 * over a scripted store and buy; the store's answer is processed inside its call, while completion
 * and confirmation wait for the next frame. Handlers added before initialization are kept until
 * they can apply. Transactions are remembered in the cache, which is how a second delivery is told
 * from a new purchase.
 */
#include <gtest/gtest.h>

#include "platform/sdk/LocalInAppStore.h"
#include "platform/sdk/PurchaseConfirmer.h"
#include "publisher/core/events/IapEvents.h"
#include "publisher/core/events/SdkEvents.h"
#include "tests/publisher/purchasing/PurchaserFixture.h"

namespace Quenmark {
namespace {

using hm::core::LogLevel;
using hm::sdk::AnswerMode;
using hm::sdk::FakeInAppStore;
using hm::sdk::InitializationFailureReason;
using hm::sdk::ProcessingResult;
using hm::sdk::PurchaseFailureReason;
using hm::sdk::StoreProduct;

class PurchaserTest : public test::PurchaserFixture {
protected:
    // Subscribes the provider's way and counts what reaches it.
    void SubscribeLikeTheProvider(bool confirmsItself = false) {
        Purchaser::OnPurchasingInitializeSuccess().Subscribe(
            [this](IStoreController&, IExtensionProvider&) { initialized.push_back("success"); });
        Purchaser::OnPurchasingInitializeFailed().Subscribe(
            [this](const std::string& text) { initialized.push_back(text); });
        Purchaser::AddOnProductPurchaseFailed([this](const StoreProduct& product, const std::string& reason) {
            failures.push_back(product.id + ":" + reason);
        });
        // The handler's return value decides who confirms: with false Purchaser confirms the
        // purchase to the store, with true it leaves that to the handler.
        Purchaser::AddOnPurchasingValidationSuccess(
            [this, confirmsItself](const PurchaseEventArgs& args, IAPValidationResult result) {
                EXPECT_EQ(result, IAPValidationResult::Passed);
                completed.push_back(args.purchasedProduct.id);
                return confirmsItself;
            });
    }

    std::vector<std::string> initialized, failures, completed;
};

TEST_F(PurchaserTest, InitializationFailureTextIsTheReasonAndTheDetails) {
    // A message adds a second line, so "msg" gives the reason, a line break and "Details: msg". An
    // empty message gives the reason alone, without a dangling "Details" line.
    struct Case {
        std::string message, text;
    } cases[] = {{"msg", "NoProductsAvailable\nDetails: msg"}, {"", "NoProductsAvailable"}};
    for (const Case& c : cases) {
        VantorPurchaser listener(Products(), Builder());
        std::vector<std::string> texts;
        listener.OnPurchasingInitializeFailed().Subscribe([&texts](const std::string& text) { texts.push_back(text); });
        // The listener is called directly, so no store has to fail for this.
        listener.OnInitializeFailed(InitializationFailureReason::NoProductsAvailable, c.message);
        EXPECT_EQ(texts, std::vector<std::string>{c.text}) << c.message;
    }
    // One failure event for each of the two cases.
    EXPECT_EQ(Tracked<ServiceFailedInit>().size(), 2u);
}

TEST_F(PurchaserTest, CallsBeforeInitializationWaitAndAFailedInitializationDropsThem) {
    SubscribeLikeTheProvider();
    // The request is kept and reaches the store only after initialization has succeeded, as the
    // order of the calls below shows.
    Purchaser::PurchaseProduct("gems", std::nullopt, std::nullopt, false);  // before the store exists
    // Holding the answer opens a gap between the start and its result, in which the second
    // Initialize can be tried.
    store.initializeMode = AnswerMode::Held;
    InitializeOverStore();
    Purchaser::Initialize(Products(), Builder());  // ignored while the store starts
    EXPECT_EQ(store.calls, std::vector<std::string>{"Initialize"});
    store.DeliverHeld();
    EXPECT_EQ(initialized, std::vector<std::string>{"success"});
    EXPECT_EQ(store.calls, (std::vector<std::string>{"Initialize", "InitiatePurchase gems"}));
    EXPECT_EQ(Identifiers().front(), "service_will_init");

    // The reset also drops the subscriptions, so they are made again below; were the old ones
    // still there, the failure text would arrive twice.
    Purchaser::ResetForTests();
    FakeInAppStore broken;
    broken.initializeFailure = InitializationFailureReason::PurchasingUnavailable;
    initialized.clear();
    SubscribeLikeTheProvider();
    Purchaser::Initialize(Products(), ConfigurationBuilder::Instance(StandardPurchasingModule{.store = &broken}));
    Purchaser::PurchaseProduct("gems", std::nullopt, std::nullopt, false);
    // Initialized() completes after a failure as well, so completion alone doesn't mean the store
    // can be used. The outcome comes through the success and failure signals.
    EXPECT_TRUE(Purchaser::Initialized().IsComplete());
    EXPECT_EQ(initialized, std::vector<std::string>{"PurchasingUnavailable\nDetails: PurchasingUnavailable"});
    // The purchase never reaches the store, so Initialize remains its one call.
    EXPECT_EQ(broken.calls, std::vector<std::string>{"Initialize"});
}

TEST_F(PurchaserTest, APurchaseIsProcessedThenCompletedAfterTheStoreCallAndConfirmed) {
    SubscribeLikeTheProvider();
    InitializeOverStore();
    Purchaser::PurchaseProduct("gems", EconomyChange{}, std::string("offer_1"), true);
    // Pending tells the store that the purchase is still open and will be confirmed by a separate
    // call later.
    ASSERT_EQ(store.processingResults, std::vector<ProcessingResult>{ProcessingResult::Pending});
    EXPECT_TRUE(completed.empty());  // not inside the store's call
    // The deferred completion runs in this frame: the handler is asked first, and since it answers
    // false the confirmation follows.
    Step();
    EXPECT_EQ(completed, std::vector<std::string>{"gems"});
    EXPECT_EQ(store.calls.back(), "ConfirmPendingPurchase gems");
    EXPECT_EQ(Identifiers(), (std::vector<std::string>{"service_will_init", "service_did_init",
                                                       "iap_transaction_will_start", "iap_transaction_did_process",
                                                       "iap_transaction_did_succeed", "iap_did_consume"}));
    // PriceSku holds the store's id, android.gems, while handlers see the catalogue id, gems. The
    // offer, the featured flag and the economy change passed to PurchaseProduct must all arrive in
    // this event.
    const auto succeeded = Tracked<IapTransactionDidSucceed>().at(0);
    EXPECT_EQ(succeeded->PriceSku, "android.gems");
    EXPECT_EQ(succeeded->OfferSku, "offer_1");
    EXPECT_TRUE(succeeded->Featured);
    EXPECT_TRUE(succeeded->EconomyChange.has_value());
    EXPECT_FALSE(succeeded->TransactionId.empty());
    // Consumption is also recorded in the cache, under the transaction id the event carries.
    EXPECT_TRUE(Purchaser::GetTransactionInfo(succeeded->TransactionId).IsConsumed);
    EXPECT_TRUE(log->Contains(LogLevel::Info, "[Purchaser] Product consumed"));
}

TEST_F(PurchaserTest, ACancelTracksTheFailureWithoutTransactionAndAnswersUserCancelled) {
    SubscribeLikeTheProvider();
    InitializeOverStore();
    // Each scripted entry settles the outcome of one purchase.
    store.purchaseScript.push_back({FakeInAppStore::Outcome::Cancel});
    Purchaser::PurchaseProduct("gems", std::nullopt, std::nullopt, false);
    // No Step is needed here: a failure is tracked and handed to the handlers within the purchase
    // call.
    const auto failed = Tracked<IapTransactionDidFail>();
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0]->ErrorMessage, "UserCancelled");
    EXPECT_TRUE(failed[0]->TransactionId.empty());
    EXPECT_EQ(failures, std::vector<std::string>{"gems:UserCancelled"});
    EXPECT_TRUE(
        log->Contains(LogLevel::Warning, "[Purchaser] Purchase failed for android.gems with reason: UserCancelled"));
    // The flag must be released after a failure, or the next purchase would be turned away as
    // ExistingPurchasePending.
    EXPECT_FALSE(Purchaser::InternalPurchaser()->ProcessingPurchase());
}

TEST_F(PurchaserTest, APurchaseWhileAnotherIsProcessingIsAnsweredAtOnce) {
    SubscribeLikeTheProvider();
    InitializeOverStore();
    // The held answer keeps the first purchase in process while the second one is asked for.
    store.purchaseScript.push_back({FakeInAppStore::Outcome::Deliver, AnswerMode::Held});
    Purchaser::PurchaseProduct("gems", std::nullopt, std::nullopt, false);
    Purchaser::PurchaseProduct("no_ads", std::nullopt, std::nullopt, false);
    EXPECT_EQ(failures, std::vector<std::string>{"no_ads:ExistingPurchasePending"});
    EXPECT_TRUE(
        log->Contains(LogLevel::Warning, "[Purchaser] Error purchasing product: Another purchase process is running."));
    // The refused purchase tracks neither a start nor a failure; the single start belongs to gems.
    // Only the failure handler and the log tell of the refusal.
    EXPECT_EQ(Tracked<IapTransactionWillStart>().size(), 1u);
    EXPECT_TRUE(Tracked<IapTransactionDidFail>().empty());
    store.DeliverHeld();  // the first one goes on
    Step();
    EXPECT_EQ(completed, std::vector<std::string>{"gems"});
}

TEST_F(PurchaserTest, TheSameTransactionTwiceIsARestorationWithItsEntryUnchanged) {
    SubscribeLikeTheProvider();
    InitializeOverStore();
    Purchaser::PurchaseProduct("no_ads", std::nullopt, std::string("launch_offer"), true);
    Step();
    const std::string transaction = Tracked<IapTransactionDidSucceed>().at(0)->TransactionId;
    const TransactionInfo first = Purchaser::GetTransactionInfo(transaction);
    // Leaves only the events of the second delivery to be compared.
    events.clear();

    store.DeliverPurchase("no_ads");  // delivered again, nobody asked
    Step();
    EXPECT_EQ(Identifiers(), (std::vector<std::string>{"iap_restoration_did_process", "iap_restoration_did_succeed"}));
    // The second delivery names no offer, so launch_offer can only come from the entry cached at
    // the purchase. The event list has no iap_did_consume, as the transaction was consumed the
    // first time.
    EXPECT_EQ(Tracked<IapRestorationDidSucceed>().at(0)->OfferSku, "launch_offer");
    EXPECT_EQ(Purchaser::GetTransactionInfo(transaction), first);  // restored and consumed already
    EXPECT_EQ(completed, (std::vector<std::string>{"no_ads", "no_ads"}));
}

TEST_F(PurchaserTest, ANonConsumableLeftPendingIsDeliveredAgainAtTheNextStartAsARestoration) {
    hm::sdk::ScriptedPurchaseConfirmer confirmer;
    // Both stores below use this file, which is what carries the unconfirmed purchase from the
    // first run into the second.
    const auto file = dataDir.Path() / "store_purchases.json";
    {
        hm::sdk::LocalInAppStore local(file, confirmer);
        SubscribeLikeTheProvider(/*confirmsItself=*/true);  // and never does: the run ends first
        Purchaser::Initialize(Products(), ConfigurationBuilder::Instance(StandardPurchasingModule{.store = &local}));
        Purchaser::PurchaseProduct("no_ads", std::nullopt, std::nullopt, false);
        Step();
        ASSERT_EQ(completed, std::vector<std::string>{"no_ads"});
        // Purchaser holds a pointer to the local store, so it is reset before the scope ends and
        // destroys that store.
        Purchaser::ResetForTests();
    }
    events.clear();
    completed.clear();
    hm::sdk::LocalInAppStore local(file, confirmer);
    SubscribeLikeTheProvider();
    Purchaser::Initialize(Products(), ConfigurationBuilder::Instance(StandardPurchasingModule{.store = &local}));
    Step();
    Step();
    // The cached entry outlives the reset, so the delivery counts as a restoration. It was never
    // confirmed in the first run, which is why iap_did_consume appears only now.
    EXPECT_EQ(Identifiers(),
              (std::vector<std::string>{"service_will_init", "service_did_init", "iap_restoration_did_process",
                                        "iap_restoration_did_succeed", "iap_did_consume"}));
    EXPECT_EQ(completed, std::vector<std::string>{"no_ads"});
    EXPECT_EQ(confirmer.asked, std::vector<std::string>{"no_ads"});  // asked once, in the first run
}

TEST_F(PurchaserTest, ACompleteAnswerConsumesAtOnceAndTheConfirmationConsumesNoMore) {
    SubscribeLikeTheProvider();
    // This handler answers while the store's call is still running, so its Complete goes back to
    // the store in place of Pending.
    Purchaser::AddOnProductPurchaseSuccess([](const PurchaseEventArgs&) { return ProcessingResult::Complete; });
    InitializeOverStore();
    Purchaser::PurchaseProduct("gems", std::nullopt, std::nullopt, false);
    EXPECT_EQ(store.processingResults, std::vector<ProcessingResult>{ProcessingResult::Complete});
    // Consumed already, before any frame has run.
    EXPECT_EQ(Tracked<IapDidConsume>().size(), 1u);
    Step();
    // The confirmation in the next frame finds the transaction consumed and tracks nothing more,
    // though the store still gets its call.
    EXPECT_EQ(Tracked<IapDidConsume>().size(), 1u);
    EXPECT_EQ(store.calls.back(), "ConfirmPendingPurchase gems");
}

TEST_F(PurchaserTest, AHandlerThatConfirmsItselfIsLeftToDoSoAndARemovedOneIsNotAsked) {
    SubscribeLikeTheProvider(/*confirmsItself=*/true);
    int removedAsked = 0;
    // The comma expression counts the call and then answers false, so the counter would show it if
    // the removed handler were asked.
    const Purchaser::Token removed = Purchaser::AddOnPurchasingValidationSuccess(
        [&removedAsked](const PurchaseEventArgs&, IAPValidationResult) { return ++removedAsked, false; });
    Purchaser::RemoveOnPurchasingValidationSuccess(removed);  // before it applies
    InitializeOverStore();
    Purchaser::PurchaseProduct("gems", std::nullopt, std::nullopt, false);
    Step();
    EXPECT_EQ(removedAsked, 0);
    EXPECT_EQ(completed, std::vector<std::string>{"gems"});
    // The remaining handler answered true, so Purchaser neither confirms nor tracks a consumption.
    EXPECT_NE(store.calls.back(), "ConfirmPendingPurchase gems");
    EXPECT_TRUE(Tracked<IapDidConsume>().empty());

    // Starts as true, so the check passes only if the callback has run with false by the time the
    // call returns.
    bool answered = true;
    Purchaser::RestorePurchases([&answered](bool restored) { answered = restored; });
    EXPECT_FALSE(answered);
}

}  // namespace
}  // namespace Quenmark
