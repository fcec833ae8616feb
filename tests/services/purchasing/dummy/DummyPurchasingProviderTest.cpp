/*
 * Checks the dummy provider, which answers purchases from the product table without a store.
 * Initialize must come before a purchase; after it, a purchase looks in the table, then at the
 * failure switch, and then succeeds, and ownership is kept in the provider object alone. The
 * answers are ready when the call returns, so no frames are stepped.
 */
#include "services/purchasing/dummy/DummyPurchasingProvider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/reactive/Computed.h"
#include "tests/services/purchasing/PurchasingFixture.h"

namespace Brindlewick::Modules::Purchasing::Dummy {
namespace {

class DummyPurchasingProviderTest : public Testing::PurchasingFixture {
protected:
    std::string Buy(DummyPurchasingProvider& dummy, const std::string& id) {
        auto purchase = dummy.Purchase(id);
        EXPECT_TRUE(purchase.IsCompletedSuccessfully()) << "the dummy answers before the call returns";
        return purchase.Result()->ToString();
    }
};

TEST_F(DummyPurchasingProviderTest, OwnershipLastsForTheRunAndOnlyForNonConsumables) {
    DummyPurchasingProvider dummy(products);
    EXPECT_EQ(dummy.GetLocalizedPriceString("gems"), "...");
    // no_ads is in the table, so this failure comes from the missing Initialize and not from the
    // lookup.
    EXPECT_EQ(Buy(dummy, "no_ads"), "Failed(Not initialized)");
    int raised = 0;
    dummy.InitializationSucceed().Subscribe([&] { ++raised; });
    dummy.Initialize();
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(dummy.InitializationState(), PurchasingInitializationState::Initialized);
    // The price does not depend on the table: even an id outside it gets 0.00 once the provider is
    // initialized.
    EXPECT_EQ(dummy.GetLocalizedPriceString("anything"), "0.00");

    struct Case {
        const char* id;
        bool ownedAfter;
    };
    // The subscription becomes owned just like the non-consumable; the consumable is still unowned
    // after its purchase.
    for (const Case c : {Case{"gems", false}, Case{"no_ads", true}, Case{"pass", true}}) {
        SCOPED_TRACE(c.id);
        EXPECT_FALSE(dummy.HasProduct(c.id));
        EXPECT_EQ(Buy(dummy, c.id), std::string("Succeed(") + c.id + ")");
        EXPECT_EQ(dummy.HasProduct(c.id), c.ownedAfter);
        EXPECT_EQ(Buy(dummy, c.id), std::string("Succeed(") + c.id + ")") << "a second purchase succeeds too";
        EXPECT_TRUE(log->Contains(std::string("Dummy purchase ") + c.id));
    }
    // A second provider over the same table plays the next run; the first one still owns no_ads,
    // so ownership must not be shared between objects.
    DummyPurchasingProvider nextRun(products);
    nextRun.Initialize();
    EXPECT_FALSE(nextRun.HasProduct("no_ads")) << "nothing is stored";
}

TEST_F(DummyPurchasingProviderTest, FailureSwitches) {
    DummyPurchasingProvider failing(products, {.failOnInitialize = true, .failOnPurchase = false});
    std::vector<std::string> errors;
    failing.InitializationFailed().Subscribe([&](const std::string& e) { errors.push_back(e); });
    failing.Initialize();
    EXPECT_EQ(failing.InitializationState(), PurchasingInitializationState::InitializationFailed);
    EXPECT_EQ(errors, (std::vector<std::string>{"Dummy error"}));
    EXPECT_EQ(Buy(failing, "no_ads"), "Failed(Not initialized)");
    EXPECT_EQ(failing.GetLocalizedPriceString("no_ads"), "...");
    EXPECT_FALSE(failing.HasProduct("no_ads"));
    EXPECT_EQ(failing.RestorePurchases().Result()->ToString(), "Restored(0)");

    DummyPurchasingProvider refusing(products, {.failOnInitialize = false, .failOnPurchase = true});
    refusing.Initialize();
    EXPECT_EQ(Buy(refusing, "unknown"), "Failed(Product not found)") << "the table is asked first";
    EXPECT_EQ(Buy(refusing, "no_ads"), "Failed(Dummy purchase fail)");
    EXPECT_FALSE(refusing.HasProduct("no_ads"));
    // The message comes from the restore call on the first provider; the log capture spans the
    // whole test.
    EXPECT_TRUE(log->Contains("Dummy provider cannot restore purchases, not supported"));
}

TEST_F(DummyPurchasingProviderTest, ComputedOwnershipFollowsAPurchase) {
    DummyPurchasingProvider dummy(products);
    dummy.Initialize();
    hm::reactive::Computed<bool> owned(hm::reactive::Lifetime(), [&] { return dummy.HasProduct("no_ads"); });
    EXPECT_FALSE(owned.Value());
    Buy(dummy, "no_ads");
    // Computed values catch up in Recompute, which Step would also call; a direct call is enough
    // here, since the purchase is already finished.
    hm::reactive::Recompute();
    EXPECT_TRUE(owned.Value()) << "the state is signalled as changed after a purchase";
}

}  // namespace
}  // namespace Brindlewick::Modules::Purchasing::Dummy
