/*
 * Exercises the purchasing provider end to end against a scriptable fake store, with a recorder
 * standing in for analytics and a captured log. A test first scripts the store (catalogue edits,
 * purchase answers, failures), then starts the provider, then acts, and compares the outcome as
 * text. The catalogue and start failures have to be scripted before Initialize, because the store
 * is started there. Where the state before the start matters, the provider is built by hand
 * instead of through Start(). Deliveries that match no pending purchase end up in the restored
 * list, which several tests use to tell the two kinds apart.
 */
#include "services/purchasing/vantoriap/VantorIapPurchasingProvider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/reactive/Computed.h"
#include "tests/services/purchasing/vantoriap/VantorIapFixture.h"

namespace Brindlewick::Modules::Purchasing::VantorIAP {
namespace {

using hm::core::LogLevel;
using hm::sdk::AnswerMode;
using hm::sdk::FakeInAppStore;
using hm::sdk::PurchaseFailureReason;
using Events = std::vector<std::string>;

class VantorIapTest : public Testing::VantorIapFixture {};

// Built by hand so that the time before Initialize can be observed: the price is still the "..."
// placeholder, and the subscription is in place before the success signal fires.
TEST_F(VantorIapTest, StartsTheStoreWithTheTableAsCatalogue) {
    std::vector<hm::sdk::CatalogueProduct> handedOver;
    // The callback receives the catalogue by reference, so it can copy it, as here, or edit it
    // before the store answers, as later tests do.
    store->catalogueAnswer = [&](std::vector<hm::sdk::CatalogueProduct>& catalogue) { handedOver = catalogue; };
    provider = std::make_unique<VantorIapPurchasingProvider>(*store, products, hub);
    EXPECT_EQ(provider->GetLocalizedPriceString("gems"), "...");
    int succeeded = 0;
    provider->InitializationSucceed().Subscribe([&] { ++succeeded; });
    provider->Initialize();

    // ASSERT rather than EXPECT, because the next lines index into the vector.
    ASSERT_EQ(handedOver.size(), 3u);
    EXPECT_EQ(handedOver[0].id, "gems");
    EXPECT_EQ(handedOver[0].storeSpecificId, "android.gems");
    EXPECT_EQ(handedOver[2].type, hm::sdk::ProductType::Subscription);
    EXPECT_EQ(handedOver[1].price.ToString(), "3.99") << "list price in dollars";
    EXPECT_EQ(provider->InitializationState(), PurchasingInitializationState::Initialized);
    EXPECT_EQ(succeeded, 1);
    EXPECT_EQ(recorder->events, (Events{"iap_init"}));
    EXPECT_TRUE(log->Contains("[VantorIAP] Initialized"));
    // The inner catch checks the message and then rethrows; without the rethrow EXPECT_THROW would
    // see no exception and fail.
    EXPECT_THROW(
        {
            try {
                provider->Initialize();
            } catch (const hm::core::InvalidOperationException& e) {
                EXPECT_STREQ(e.what(), "Already initialized.");
                throw;
            }
        },
        hm::core::InvalidOperationException);
}

TEST_F(VantorIapTest, AFailedStoreStartIsReported) {
    store->initializeFailure = hm::sdk::InitializationFailureReason::NoProductsAvailable;
    std::vector<std::string> errors;
    provider = std::make_unique<VantorIapPurchasingProvider>(*store, products, hub);
    provider->InitializationFailed().Subscribe([&](const std::string& e) { errors.push_back(e); });
    provider->Initialize();
    EXPECT_EQ(provider->InitializationState(), PurchasingInitializationState::InitializationFailed);
    // The same reason text has to reach three places: the subscriber, the analytics argument and
    // the log.
    EXPECT_EQ(errors, (Events{"NoProductsAvailable"}));
    EXPECT_EQ(recorder->events, (Events{"iap_init_failed error_msg=NoProductsAvailable"}));
    EXPECT_TRUE(log->Contains("$[VantorIAP] Initialization failed: NoProductsAvailable"));
}

TEST_F(VantorIapTest, AnUnknownProductTypeFailsTheStateWithItsMessageAndStartsNoStore) {
    // The cast makes a product type from the bare number 7, and the same 7 must come back in the
    // message. The row is added before the provider is built from the table.
    products.MutableItems().push_back(Purchasing::Testing::Row("odd", static_cast<ProductType>(7), 100));
    provider = std::make_unique<VantorIapPurchasingProvider>(*store, products, hub);
    std::vector<std::string> errors;
    provider->InitializationFailed().Subscribe([&](const std::string& e) { errors.push_back(e); });
    try {
        provider->Initialize();
        // Reached only when Initialize returns normally; the catch block with its message check
        // would then be skipped without a word.
        ADD_FAILURE() << "no exception";
    } catch (const hm::core::ArgumentException& e) {
        EXPECT_STREQ(e.what(), "Unknown product type 7");
    }
    EXPECT_TRUE(store->calls.empty()) << "the store is not started";
    EXPECT_EQ(provider->InitializationState(), PurchasingInitializationState::InitializationFailed)
        << "not left at Loading, where screens would wait for ever";
    EXPECT_EQ(errors, (Events{"Unknown product type 7"}));
    // A purchase after a failed start gets the same answer as one made before any start.
    EXPECT_EQ(Buy("gems"), "Failed(Store not initialized)");
}

// Walks through the refusals one at a time, each call getting past the checks before it: store not
// initialized, product not found, product not available, and last a purchase of the same product
// already pending.
TEST_F(VantorIapTest, PurchaseChecksComeInOrder) {
    store->catalogueAnswer = [](std::vector<hm::sdk::CatalogueProduct>& catalogue) {
        catalogue[1].availableToPurchase = false;  // no_ads
    };
    provider = std::make_unique<VantorIapPurchasingProvider>(*store, products, hub);
    EXPECT_EQ(Buy("gems"), "Failed(Store not initialized)");
    provider->Initialize();
    EXPECT_EQ(Buy("unknown"), "Failed(Product not found)");
    EXPECT_EQ(Buy("no_ads"), "Failed(Product not available)");

    // A held answer leaves the first purchase open until DeliverHeld, which is what lets the
    // second one meet it.
    store->purchaseScript.push_back({.mode = AnswerMode::Held});
    // Drops what was recorded so far, such as iap_init from the start, so the list below holds
    // purchase events only.
    recorder->events.clear();
    auto first = provider->Purchase("gems");
    EXPECT_EQ(Buy("gems"), "Cancelled") << "a purchase of the same product is pending";
    EXPECT_EQ(recorder->events, (Events{"iap_purchase_initiated product=gems"})) << "the second sent nothing";
    store->DeliverHeld();
    Step();
    EXPECT_EQ(first.Result()->ToString(), "Succeed(gems)") << "the first goes on";
}

// The reason in the store's answer decides the result and error_msg, while store_error_code and
// store_error_msg come from the separate lastFailure and are sent empty when it is not set. A
// cancel gives the result "Cancelled" but still sends iap_purchase_failed.
TEST_F(VantorIapTest, OutcomesOfAPurchase) {
    struct Case {
        const char* name;
        FakeInAppStore::PurchaseAnswer answer;
        std::optional<hm::sdk::PurchaseFailure> lastFailure;
        const char* result;
        Events analytics;
    };
    // The analytics lists are compared in order, so in the delivered case the purchase record must
    // come between the initiated and the succeed events.
    const Case cases[] = {
        {"delivered",
         {.outcome = FakeInAppStore::Outcome::Deliver},
         std::nullopt,
         "Succeed(no_ads)",
         {"iap_purchase_initiated product=no_ads", "purchase no_ads", "iap_purchase_succeed product=no_ads"}},
        {"cancelled by the player",
         {.outcome = FakeInAppStore::Outcome::Cancel},
         hm::sdk::PurchaseFailure{PurchaseFailureReason::UserCancelled, "USER_CANCELED", "The user cancelled"},
         "Cancelled",
         {"iap_purchase_initiated product=no_ads",
          "iap_purchase_failed product=no_ads error_msg=UserCancelled "
          "store_error_code=USER_CANCELED store_error_msg=The user cancelled"}},
        {"declined, without a failure description",
         {.outcome = FakeInAppStore::Outcome::Fail, .failReason = PurchaseFailureReason::PaymentDeclined},
         std::nullopt,
         "Failed(PaymentDeclined)",
         {"iap_purchase_initiated product=no_ads",
          "iap_purchase_failed product=no_ads error_msg=PaymentDeclined store_error_code= store_error_msg="}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new store and provider, so no script or pending purchase carries over
        // from the case before.
        NewStore();
        Start();
        store->purchaseScript.push_back(c.answer);
        store->lastFailure = c.lastFailure;
        EXPECT_EQ(Buy("no_ads"), c.result);
        EXPECT_EQ(recorder->events, c.analytics);
        // An entry left behind here would make the next purchase of the same product come back as
        // "Cancelled".
        EXPECT_EQ(provider->PendingPurchaseCount(), 0u);
    }
}

TEST_F(VantorIapTest, ADeliveryInsideThePurchaseCallIsNotReadAsACancel) {
    Start();
    // The fake delivers inside InitiatePurchase; the caller buys the same pack again at once.
    std::vector<std::string> results;
    // The provider and the output are parameters, not captures: a coroutine keeps its parameters
    // in its own frame, whereas captures live in the lambda object.
    auto buyTwice = [](VantorIapPurchasingProvider& p, std::vector<std::string>& out) -> hm::tasks::Task<> {
        auto first = p.Purchase("gems");
        out.push_back((co_await first)->ToString());
        auto second = p.Purchase("gems");
        out.push_back((co_await second)->ToString());
    };
    auto run = buyTwice(*provider, results);
    EXPECT_TRUE(results.empty()) << "the result waits until the store's call has returned";
    // The second purchase begins only after the first result has been awaited, so frames are
    // stepped for both.
    Step();
    Step();
    EXPECT_EQ(results, (Events{"Succeed(gems)", "Succeed(gems)"}));
    EXPECT_EQ(store->processingResults, (std::vector<hm::sdk::ProcessingResult>{hm::sdk::ProcessingResult::Complete,
                                                                                hm::sdk::ProcessingResult::Complete}));
    // Both deliveries were matched to their purchases; an unmatched one would be listed here.
    EXPECT_TRUE(restored.empty());
}

// Only gems is switched to euros, so it reads as amount and currency code, "4.99 EUR", while
// no_ads stays in dollars. An unknown key gets the same "..." as a provider that has not started.
TEST_F(VantorIapTest, PriceTexts) {
    store->catalogueAnswer = [](std::vector<hm::sdk::CatalogueProduct>& catalogue) {
        catalogue[0].isoCurrencyCode = "EUR";  // gems at 4.99
    };
    Start();
    EXPECT_EQ(provider->GetLocalizedPriceString("gems"), "4.99 EUR");
    EXPECT_EQ(provider->GetLocalizedPriceString("no_ads"), "$3.99") << "dollars: the store's own text";
    EXPECT_EQ(provider->GetLocalizedPriceString("unknown"), "...");
}

// The product exists only in the store's catalogue, which is enough to pass the "Product not
// found" check. The purchase succeeds with a default row, so the count still goes up by 1.0 while
// the revenue is 0.0, following the row's price and not the one set on the catalogue entry.
TEST_F(VantorIapTest, AProductMissingFromTheTableIsBoughtWithAnEmptyRowAndNoRevenue) {
    store->catalogueAnswer = [](std::vector<hm::sdk::CatalogueProduct>& catalogue) {
        hm::sdk::CatalogueProduct legacy;
        legacy.id = "legacy_pack";
        legacy.price = hm::sdk::Decimal(199, 2);
        catalogue.push_back(legacy);
    };
    Start();
    auto purchase = provider->Purchase("legacy_pack");
    Step();
    const auto* succeed = purchase.Result()->As<PurchaseSucceed>();
    ASSERT_NE(succeed, nullptr);
    EXPECT_EQ(succeed->ProductDef().key, "");
    EXPECT_EQ(succeed->ProductDef().price, 0);
    ASSERT_EQ(recorder->increments.size(), 1u);
    EXPECT_EQ(recorder->increments[0],
              (std::map<std::string, double>{{"Purchases Count", 1.0}, {"Purchases Revenue USD", 0.0}}));
}

TEST_F(VantorIapTest, TheSuccessEventCarriesTheListPriceAndTheRecordTheReceipt) {
    Start();
    EXPECT_EQ(Buy("pass"), "Succeed(pass)");
    ASSERT_EQ(recorder->increments.size(), 1u);
    // An exact comparison of doubles: the conversion must give the same value as the literal 9.99.
    EXPECT_EQ(recorder->increments[0].at("Purchases Revenue USD"), 9.99);
    ASSERT_EQ(recorder->purchases.size(), 1u);
    const auto& record = recorder->purchases[0];
    EXPECT_EQ(record.IsoCurrencyCode, "USD");
    EXPECT_EQ(record.LocalizedPrice.ToString(), "9.99");
    EXPECT_EQ(record.TransactionID, "fake-1");
    // Only a fragment is looked for, so the rest of the receipt's JSON is free to change.
    EXPECT_NE(record.GoogleJsonData.find("\"orderId\":\"fake-1\""), std::string::npos);
}

// The store delivers with no Purchase call before it, which makes the delivery a restored one. It
// must still be answered with Complete.
TEST_F(VantorIapTest, ARestoredDeliverySendsNoAnalyticsAndIsStillConfirmed) {
    Start();
    hm::reactive::Computed<bool> owned(hm::reactive::Lifetime(), [&] { return provider->HasProduct("no_ads"); });
    EXPECT_FALSE(owned.Value());
    store->DeliverPurchase("no_ads");
    EXPECT_EQ(restored, (Events{"no_ads"}));
    EXPECT_TRUE(recorder->events.empty());
    EXPECT_EQ(store->processingResults, (std::vector<hm::sdk::ProcessingResult>{hm::sdk::ProcessingResult::Complete}));
    // The computed value is read again only after this call has run the outstanding
    // recomputations.
    hm::reactive::Recompute();
    EXPECT_TRUE(owned.Value()) << "ownership recomputes after a delivery";
}

// The time-out also ends the pending state: when the held answer finally arrives, no purchase is
// waiting for it, so it goes to the restored list instead of changing the failed result.
TEST_F(VantorIapTest, APurchaseTheStoreNeverAnswersFailsAfterTheTimeOut) {
    Start({.platform = StorePlatform::Android, .purchaseTimeoutSeconds = 30.0});
    store->purchaseScript.push_back({.mode = AnswerMode::Held});
    auto purchase = provider->Purchase("no_ads");
    // Just past the 30 seconds configured above.
    StepSeconds(30.1);
    ASSERT_TRUE(purchase.IsCompleted());
    EXPECT_EQ(purchase.Result()->ToString(), "Failed(Purchase timed out)");
    store->DeliverHeld();
    EXPECT_EQ(restored, (Events{"no_ads"})) << "a late delivery is a restored purchase";
}

TEST_F(VantorIapTest, SubscriptionReceipts) {
    struct Case {
        const char* name;
        const char* receipt;
        bool owned;
        const char* logged;  // a fragment of the log
    };
    // A receipt is JSON with a Store and a Payload. For Google Play the payload is itself JSON in
    // a string, hence the escaped quotes, and must have a "json" field; for Apple any text that is
    // not empty passes in these cases. A null log fragment means the log is not checked.
    const Case cases[] = {
        {"Google Play with purchase data", R"({"Store":"GooglePlay","Payload":"{\"json\":\"{}\",\"signature\":\"\"}"})",
         true, nullptr},
        {"Google Play without \"json\"", R"({"Store":"GooglePlay","Payload":"{\"signature\":\"\"}"})", false,
         "The product receipt does not contain enough information, the 'json' field is missing"},
        {"Google Play, payload not JSON", R"({"Store":"GooglePlay","Payload":"{json"})", false,
         "The product receipt's payload is not a JSON object"},
        {"no store", R"({"Payload":"x"})", false, "The product receipt does not contain enough information"},
        {"empty payload", R"({"Store":"AppleAppStore","Payload":""})", false,
         "This product is not available for SubscriptionManager class"},
        {"Apple", R"({"Store":"AppleAppStore","Payload":"MIIT"})", true, nullptr},
        {"another store", R"({"Store":"Elsewhere","Payload":"x"})", false,
         "This product is not available for SubscriptionManager class"},
        {"not JSON", R"({"Store":"GooglePlay",)", false, "The product receipt is not a JSON object"},
        {"trailing text", R"({"Store":"AppleAppStore","Payload":"MIIT"} extra)", false,
         "The product receipt is not a JSON object"},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Several cases expect the same message, the last two among them, so a record left from
        // the case before could satisfy the check.
        log.Sink().Clear();
        store->SetReceipt("pass", c.receipt);
        EXPECT_EQ(provider->HasProduct("pass"), c.owned);
        if (c.logged) {
            EXPECT_TRUE(log->ContainsFragment(c.logged));
        }
    }
}

TEST_F(VantorIapTest, Restores) {
    struct Case {
        const char* name;
        StorePlatform platform;
        bool storeSucceeds;
        const char* result;
        bool storeAsked;
    };
    // On the other platform the store is not asked, and its scripted refusal makes no difference:
    // the result still counts the one owned product.
    const Case cases[] = {
        {"Android", StorePlatform::Android, true, "Restored(1)", true},
        {"Android, refused", StorePlatform::Android, false, "Failed(Restore request failed)", true},
        {"iOS", StorePlatform::IOS, true, "Restored(1)", true},
        {"another platform", StorePlatform::Other, false, "Restored(1)", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewStore();
        store->restoreSucceeds = c.storeSucceeds;
        Start({.platform = c.platform});
        store->SetReceipt("no_ads", "{}");
        store->SetReceipt("gems", "{}");  // a consumable never counts
        // Leaves only what RestorePurchases itself causes.
        restored.clear();
        auto restore = provider->RestorePurchases();
        // The restore completes without a frame being stepped; the result is dereferenced on the
        // next line.
        ASSERT_TRUE(restore.IsCompleted());
        EXPECT_EQ(restore.Result()->ToString(), c.result);
        const bool asked = !store->calls.empty() && store->calls.back() == "RestoreTransactions";
        EXPECT_EQ(asked, c.storeAsked);
        // A count of 1 does not imply a delivery: the other platform reports Restored(1) while
        // nothing arrives here.
        EXPECT_EQ(restored, c.storeAsked && c.storeSucceeds ? Events{"no_ads"} : Events{});
    }
    // A new provider that is never initialized, to show that restoring is refused in that state as
    // purchasing is.
    provider = std::make_unique<VantorIapPurchasingProvider>(*store, products, hub);
    EXPECT_EQ(provider->RestorePurchases().Result()->ToString(), "Failed(Store not initialized)");
}

}  // namespace
}  // namespace Brindlewick::Modules::Purchasing::VantorIAP
