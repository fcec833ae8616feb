/*
 * Runs the game's purchasing provider on top of the publisher's Purchaser and a scripted store,
 * and checks what the caller, the analytics and the store get to see. A purchase goes from the
 * provider through Purchaser to the store; its result comes back as a task, and the game is saved
 * before the store gets the confirmation. A delivery that no caller waits for is reported as a
 * restoration instead. The saved game and the store are static settings, put in place before the
 * provider starts and reset after it is gone.
 */
#include "publisher/purchasing/qmsdk/QmSdkPurchasingProvider.h"

#include <gtest/gtest.h>

#include "foundation/globals/GlobalsSaveControl.h"
#include "foundation/savegame/GameSaver.h"
#include "platform/core/Exceptions.h"
#include "platform/sdk/GamesService.h"
#include "services/purchasing/PlatformInAppStore.h"
#include "tests/publisher/purchasing/PurchaserFixture.h"
#include "tests/services/purchasing/vantoriap/VantorIapFixture.h"

namespace Brindlewick::Modules::Purchasing::QmSdkProvider {
namespace {

using hm::sdk::AnswerMode;
using hm::sdk::FakeInAppStore;
using Events = std::vector<std::string>;
using SaveGame::GameSaver;
using Skerrow::Globals::GlobalsSaveControl;

class QmSdkPurchasingProviderTest : public Quenmark::test::PurchaserFixture {
protected:
    QmSdkPurchasingProviderTest() {
        Testing::FillProducts(products);
        hub.RegisterAdapter(recorder);
        PlatformInAppStore::Configure(&store);
        // Saves reach a loaded saved game, as in the game once it has started.
        GameSaver::Configure({&cloud, &savedPrefs, {}});
        GameSaver::Load();
        // Notes the number of store calls made so far, which later shows whether a save came
        // before or after a confirmation.
        GlobalsSaveControl::SaveRequested().Subscribe([this] { saves.push_back(store.calls.size()); });
    }
    ~QmSdkPurchasingProviderTest() override {
        // The provider refers to the product table and the hub and works over the configured
        // store, so it goes first, before the static settings it relies on are reset.
        provider.reset();
        GlobalsSaveControl::Reset();
        GameSaver::Reset();
        PlatformInAppStore::Reset();
    }

    // Listens for restorations before initializing, so a delivery made during the start isn't
    // missed. The start's own analytics are cleared, so tests compare only what they cause
    // themselves.
    QmSdkPurchasingProvider& Start() {
        provider = std::make_unique<QmSdkPurchasingProvider>(products, hub);
        provider->PurchaseRestored().Subscribe([this](const std::string& id) { restored.push_back(id); });
        provider->Initialize();
        recorder->events.clear();
        return *provider;
    }
    // Buys and steps frames until the result is in (at most a second).
    std::string Buy(const std::string& id) {
        auto purchase = provider->Purchase(id);
        for (int i = 0; i < 60 && !purchase.IsCompleted(); ++i) Step();
        // A purchase that never finishes gives a text that fails the comparison, instead of asking
        // an unfinished task for its result.
        return purchase.IsCompleted() ? purchase.Result()->ToString() : "still waiting";
    }

    ProductDataTable products;
    Analytics::Analytics hub;
    std::shared_ptr<VantorIAP::Testing::RecordingAnalytics> recorder =
        std::make_shared<VantorIAP::Testing::RecordingAnalytics>();
    hm::sdk::FakeGamesService cloud;
    SaveGame::MemoryPlayerPrefs savedPrefs;
    std::unique_ptr<QmSdkPurchasingProvider> provider;
    std::vector<std::string> restored;
    std::vector<size_t> saves;  // how many store calls had been made at each save
};

TEST_F(QmSdkPurchasingProviderTest, StartsThePublisherStoreWithTheTableIds) {
    std::vector<hm::sdk::CatalogueProduct> handedOver;
    // Sees the catalogue as the store receives it and may change it, as a store does when it
    // answers with its own prices. 249 with two decimals must come out as "$2.49".
    store.catalogueAnswer = [&](std::vector<hm::sdk::CatalogueProduct>& catalogue) {
        handedOver = catalogue;
        catalogue[0].price = hm::sdk::Decimal(249, 2);  // the store's own price
    };
    // Built by hand because Start would clear the iap_init event checked below.
    provider = std::make_unique<QmSdkPurchasingProvider>(products, hub);
    provider->Initialize();
    EXPECT_EQ(provider->InitializationState(), PurchasingInitializationState::Initialized);
    ASSERT_EQ(handedOver.size(), 3u);
    EXPECT_EQ(handedOver[0].id, "gems");
    EXPECT_EQ(handedOver[0].storeSpecificId, "android.gems");
    EXPECT_EQ(handedOver[1].type, hm::sdk::ProductType::NonConsumable);
    EXPECT_EQ(provider->GetLocalizedPriceString("gems"), "$2.49");
    EXPECT_EQ(recorder->events, (Events{"iap_init"}));
    EXPECT_TRUE(log->Contains("[VantorIAP] Initialized"));
}

TEST_F(QmSdkPurchasingProviderTest, AnUnknownProductTypeStopsBeforeTheStoreStarts) {
    // Only the second product is spoiled, yet no part of the catalogue may reach the store.
    products.MutableItems()[1].type = static_cast<ProductType>(7);
    provider = std::make_unique<QmSdkPurchasingProvider>(products, hub);
    std::vector<std::string> errors;
    // The same failure has to show in three ways: the exception, this signal and the provider's
    // state.
    provider->InitializationFailed().Subscribe([&](const std::string& e) { errors.push_back(e); });
    try {
        provider->Initialize();
        ADD_FAILURE() << "no exception";
    } catch (const hm::core::ArgumentException& e) {
        EXPECT_STREQ(e.what(), "Unknown product type 7");
    }
    EXPECT_TRUE(store.calls.empty());
    EXPECT_EQ(errors, (Events{"Unknown product type 7"}));
    EXPECT_EQ(provider->InitializationState(), PurchasingInitializationState::InitializationFailed);
}

TEST_F(QmSdkPurchasingProviderTest, APurchaseSucceedsAndIsConfirmedOnlyAfterTheGameSaved) {
    Start();
    EXPECT_EQ(Buy("no_ads"), "Succeed(no_ads)");
    EXPECT_EQ(recorder->events, (Events{"iap_purchase_initiated product=no_ads", "purchase no_ads",
                                        "iap_purchase_succeed product=no_ads"}));
    // Buy returns as soon as the result is in, and the confirmation may need one more frame.
    Step();
    ASSERT_EQ(store.calls.back(), "ConfirmPendingPurchase no_ads");
    ASSERT_FALSE(saves.empty());
    // If the calls are Initialize, InitiatePurchase and the confirmation, the size is 3 and the
    // last save must have noted 2. A save made after the confirmation would have noted 3.
    EXPECT_EQ(saves.back(), store.calls.size() - 1) << "saved just before the confirmation";
    EXPECT_TRUE(log->Contains("[VantorIAP] Purchase completed: no_ads"));
    EXPECT_TRUE(provider->HasProduct("no_ads"));
}

TEST_F(QmSdkPurchasingProviderTest, CancelAndFailureReachTheCaller) {
    Start();
    // The entries are used up in order, one for each purchase.
    store.purchaseScript = {
        {FakeInAppStore::Outcome::Cancel},
        {FakeInAppStore::Outcome::Fail, AnswerMode::Immediate, hm::sdk::PurchaseFailureReason::PaymentDeclined}};
    // A cancel has a result of its own, while other reasons are wrapped in Failed. The analytics
    // make no such difference and report both as iap_purchase_failed with the reason.
    EXPECT_EQ(Buy("gems"), "Cancelled");
    EXPECT_EQ(Buy("gems"), "Failed(PaymentDeclined)");
    EXPECT_EQ(
        recorder->events,
        (Events{"iap_purchase_initiated product=gems", "iap_purchase_failed product=gems error_msg=UserCancelled",
                "iap_purchase_initiated product=gems", "iap_purchase_failed product=gems error_msg=PaymentDeclined"}));
    EXPECT_TRUE(log->Contains("[VantorIAP] Purchase failed: gems, reason=UserCancelled"));
}

TEST_F(QmSdkPurchasingProviderTest, AConcurrentPurchaseIsAnsweredAndTheFirstGoesOn) {
    Start();
    store.purchaseScript.push_back({FakeInAppStore::Outcome::Deliver, AnswerMode::Held});
    // Called directly, since Buy would step frames waiting for the held answer and then give up.
    auto first = provider->Purchase("gems");
    EXPECT_EQ(Buy("no_ads"), "Failed(ExistingPurchasePending)");
    // Refusing the second purchase must not settle the first one's task.
    EXPECT_FALSE(first.IsCompleted());
    store.DeliverHeld();
    for (int i = 0; i < 5 && !first.IsCompleted(); ++i) Step();
    ASSERT_TRUE(first.IsCompleted());
    EXPECT_EQ(first.Result()->ToString(), "Succeed(gems)");
    // Neither the refused nor the finished purchase may leave a waiting entry behind, or a later
    // delivery could be matched to it.
    EXPECT_EQ(provider->PendingPurchaseCount(), 0u);
}

TEST_F(QmSdkPurchasingProviderTest, APurchaseNobodyWaitsForIsARestoration) {
    Start();
    // The store delivers without a call to Purchase, so there is no waiting task and the id goes
    // to the PurchaseRestored listeners. It is confirmed all the same.
    store.DeliverPurchase("no_ads");
    for (int i = 0; i < 3; ++i) Step();
    EXPECT_EQ(restored, (Events{"no_ads"}));
    EXPECT_EQ(store.calls.back(), "ConfirmPendingPurchase no_ads");
    EXPECT_TRUE(recorder->events.empty()) << "no purchase analytics for a restoration";

    auto restore = provider->RestorePurchases();
    Step();
    ASSERT_TRUE(restore.IsCompleted());
    EXPECT_EQ(restore.Result()->ToString(), "Restored(1)");
}

}  // namespace
}  // namespace Brindlewick::Modules::Purchasing::QmSdkProvider
