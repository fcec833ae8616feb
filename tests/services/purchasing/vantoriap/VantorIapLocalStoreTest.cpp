// The platform-store provider over the local store, as desktop and headless runs use it: the
// player's decisions come from a script, purchases are kept in the purchases file between runs.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/sdk/LocalInAppStore.h"
#include "platform/sdk/PurchaseConfirmer.h"
#include "services/purchasing/vantoriap/VantorIapPurchasingProvider.h"
#include "tests/services/purchasing/vantoriap/VantorIapFixture.h"
#include "tests/support/TempDir.h"

namespace Brindlewick::Modules::Purchasing::VantorIAP {
namespace {

using hm::sdk::PurchaseDecision;
using Events = std::vector<std::string>;

// A game that crashed before it processed what the store delivered.
struct CrashingListener final : hm::sdk::IStoreListener {
    void OnInitialized() override {}
    void OnInitializeFailed(hm::sdk::InitializationFailureReason, const std::string&) override {}
    hm::sdk::ProcessingResult ProcessPurchase(const hm::sdk::StoreProduct&) override {
        // Pending tells the store that the purchase is not processed yet, so it is kept for the
        // next start; Complete would end it here.
        return hm::sdk::ProcessingResult::Pending;
    }
    void OnPurchaseFailed(const hm::sdk::StoreProduct&, hm::sdk::PurchaseFailureReason) override {}
};

// A test can play several runs: dir and confirmer live through the whole test, so the purchases
// file and the rest of the script carry over, while Run replaces the store and the provider.
class VantorIapLocalStoreTest : public Testing::VantorIapFixture {
protected:
    // A new run: a fresh local store over the same purchases file, and a provider on it.
    void Run() {
        // The old provider goes before the store it was built on is replaced.
        provider.reset();
        local = std::make_unique<hm::sdk::LocalInAppStore>(dir / "store_purchases.json", confirmer,
                                                           hm::sdk::LocalStoreSettings{.storeName = "GooglePlay"});
        provider = std::make_unique<VantorIapPurchasingProvider>(*local, products, hub);
        // Cleared before Initialize, so the list starts with what this run's start delivers.
        restored.clear();
        provider->PurchaseRestored().Subscribe([this](const std::string& id) { restored.push_back(id); });
        provider->Initialize();
    }
    void TearDown() override {
        // The base fixture does not know local, so the provider has to be released here, before
        // its store.
        provider.reset();
        local.reset();
        VantorIapFixture::TearDown();
    }

    hm::test::TempDir dir;
    hm::sdk::ScriptedPurchaseConfirmer confirmer;
    std::unique_ptr<hm::sdk::LocalInAppStore> local;
};

TEST_F(VantorIapLocalStoreTest, PurchasesAreConfirmedByThePlayerAndOwnedAcrossRuns) {
    // One decision for each Buy below: pass is cancelled, then bought, followed by no_ads and
    // gems.
    confirmer.script = {{.decision = PurchaseDecision::Cancel},
                        {.decision = PurchaseDecision::Confirm},
                        {.decision = PurchaseDecision::Confirm},
                        {.decision = PurchaseDecision::Confirm}};
    Run();
    EXPECT_EQ(provider->GetLocalizedPriceString("gems"), "$4.99");
    EXPECT_EQ(Buy("pass"), "Cancelled");
    EXPECT_EQ(Buy("pass"), "Succeed(pass)");
    EXPECT_EQ(Buy("no_ads"), "Succeed(no_ads)");
    EXPECT_EQ(Buy("gems"), "Succeed(gems)");
    EXPECT_TRUE(provider->HasProduct("pass")) << "the local store's receipts pass the subscription check";

    Run();
    EXPECT_TRUE(restored.empty()) << "everything was processed";
    EXPECT_TRUE(provider->HasProduct("pass"));
    EXPECT_TRUE(provider->HasProduct("no_ads"));
    EXPECT_FALSE(provider->HasProduct("gems"));
    auto restore = provider->RestorePurchases();
    EXPECT_EQ(restore.Result()->ToString(), "Restored(2)");
    // The ids come in this order although pass was bought first; gems is a consumable and is left
    // out.
    EXPECT_EQ(restored, (Events{"no_ads", "pass"}));
}

TEST_F(VantorIapLocalStoreTest, AnUnprocessedPurchaseIsDeliveredAgainAtTheNextStart) {
    {
        // The block ends the first store before Run opens another over the same file; the listener
        // is declared first so that it outlives the store.
        CrashingListener crashed;
        hm::sdk::LocalInAppStore first(dir / "store_purchases.json", confirmer,
                                       hm::sdk::LocalStoreSettings{.storeName = "GooglePlay"});
        first.Initialize({{.id = "gems", .price = hm::sdk::Decimal(499, 2)}}, crashed);
        first.InitiatePurchase("gems");
    }
    Run();
    EXPECT_EQ(restored, (Events{"gems"}));
    // Unlike Start, Run leaves the recorder's events in place, so the start's own iap_init is
    // still there and must be the last line.
    EXPECT_TRUE(recorder->events.back() == "iap_init") << "a re-delivery sends no purchase analytics";
    Run();
    EXPECT_TRUE(restored.empty()) << "processed once, delivered once";
}

}  // namespace
}  // namespace Brindlewick::Modules::Purchasing::VantorIAP
