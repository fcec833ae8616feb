/*
 * Boots the purchasing module from asset descriptions and buys through whichever provider they
 * name. The composition root lists the analytics and purchasing modules, the purchasing module
 * names a provider, and the provider names a product table, so loading the root reaches them all.
 * Tests of the platform provider configure the store before Boot, since purchasing is already
 * initialized when Boot returns. The last test loads the root directly, so that it can catch the
 * error a bad asset raises.
 */
#include "services/purchasing/PurchasingModule.h"

#include <gtest/gtest.h>

#include "platform/sdk/FakeInAppStore.h"
#include "services/purchasing/PlatformInAppStore.h"
#include "tests/services/support/ModuleRun.h"

namespace Brindlewick::Modules::Purchasing {
namespace {

using nlohmann::json;

class PurchasingModuleTest : public hm::test::ModuleRun {
protected:
    void TearDown() override {
        ModuleRun::TearDown();
        // Configure is a static call, so a store set by one test would still be set in the next;
        // it is cleared once the modules are torn down.
        PlatformInAppStore::Reset();
    }

    // A root with the purchasing module over `provider`, the analytics module and the products.
    std::map<std::string, json> Assets(json provider, json products = DefaultProducts()) {
        return {
            {"CompositionRoot",
             {{"type", "ScriptableCompositionRoot"}, {"modules", {"modules/Analytics", "modules/Purchasing"}}}},
            {"modules/Analytics", {{"type", "AnalyticsModule"}}},
            {"modules/Purchasing", {{"type", "PurchasingModule"}, {"provider", "providers/Store"}}},
            {"providers/Store", std::move(provider)},
            {"tables/Products", std::move(products)},
        };
    }
    // A brace list becomes a JSON object only when each element is a pair that starts with a
    // string; the list of rows is not of that form, so it stays an array.
    static json DefaultProducts() {
        return {{"type", "ProductDataTable"},
                {"items",
                 {{{"key", "gems"}, {"androidID", "a.gems"}, {"type", "Consumable"}, {"price", 499}},
                  {{"key", "no_ads"}, {"androidID", "a.no_ads"}, {"type", "NonConsumable"}, {"price", 399}}}}};
    }

    // Buys and steps frames until the result is in.
    std::string Buy(const std::string& id) {
        auto purchase = PurchasingModule::Instance().Purchasing().Purchase(id);
        // Ten frames are the limit: a purchase that does not finish gives "still waiting" and
        // fails the comparison instead of hanging the test.
        for (int i = 0; i < 10 && !purchase.IsCompleted(); ++i) frames.Step();
        return purchase.IsCompleted() ? purchase.Result()->ToString() : "still waiting";
    }
};

TEST_F(PurchasingModuleTest, TheDummyProviderFromItsAssetWithTheProductTable) {
    ASSERT_TRUE(Boot(Assets(
        {{"type", "DummyPurchasingProvider"}, {"productDataTable", "tables/Products"}, {"failOnPurchase", false}})));
    Purchasing& purchasing = PurchasingModule::Instance().Purchasing();
    // The module and its Purchasing must share one provider object, so the addresses are compared.
    EXPECT_EQ(&purchasing.Provider(), PurchasingModule::Instance().GetProvider());
    EXPECT_EQ(purchasing.InitializationState(), PurchasingInitializationState::Initialized);
    EXPECT_EQ(Buy("no_ads"), "Succeed(no_ads)");
    EXPECT_EQ(Buy("unknown"), "Failed(Product not found)");
    EXPECT_TRUE(purchasing.HasProduct("no_ads"));
}

TEST_F(PurchasingModuleTest, ThePlatformStoreProviderBuysThroughTheConfiguredStore) {
    hm::sdk::FakeInAppStore store;
    PlatformInAppStore::Configure(&store);
    ASSERT_TRUE(Boot(Assets({{"type", "VantorIapPurchasingProvider"},
                             {"analyticsModule", "modules/Analytics"},
                             {"productDataTable", "tables/Products"},
                             {"platform", "Other"}})));
    Purchasing& purchasing = PurchasingModule::Instance().Purchasing();
    EXPECT_EQ(purchasing.InitializationState(), PurchasingInitializationState::Initialized);
    EXPECT_EQ(purchasing.GetLocalizedPriceString("gems"), "$4.99");
    EXPECT_EQ(Buy("no_ads"), "Succeed(no_ads)");
    EXPECT_TRUE(purchasing.HasProduct("no_ads"));
    // The whole list is compared, so the price and ownership questions above must add no store
    // calls, and Boot must initialize the store just once.
    EXPECT_EQ(store.calls, (std::vector<std::string>{"Initialize", "InitiatePurchase no_ads"}));
    EXPECT_EQ(purchasing.RestorePurchases().Result()->ToString(), "Restored(1)") << "platform Other asks no store";
}

TEST_F(PurchasingModuleTest, TheGamesModuleAndProviderAssetsInstall) {
    hm::sdk::FakeInAppStore store;
    PlatformInAppStore::Configure(&store);
    // The map leaves out the purchasing module, its provider and the product table, though the
    // root names the module, so those come from the game's own assets.
    ASSERT_TRUE(Boot(GameAssets({
        {"CompositionRoot",
         {{"type", "ScriptableCompositionRoot"}, {"modules", {"modules/Analytics", "modules/Purchasing"}}}},
        {"modules/Analytics", {{"type", "AnalyticsModule"}}},
    })));
    Purchasing& purchasing = PurchasingModule::Instance().Purchasing();
    EXPECT_EQ(purchasing.InitializationState(), PurchasingInitializationState::Initialized);
    EXPECT_EQ(Buy("no_ads"), "Succeed(no_ads)") << "a product of the game's table";
    EXPECT_EQ(purchasing.GetLocalizedPriceString("gems_sack"), "$4.99");
}

TEST_F(PurchasingModuleTest, BadProviderAndTableAssetsAreReportedByName) {
    struct Case {
        const char* name;
        json provider;
        json products;
        // Text the error message must contain, so that the report leads to the bad table or field.
        const char* fragment;
    };
    const Case cases[] = {
        {"a product row with a misspelt field",
         {{"type", "DummyPurchasingProvider"}, {"productDataTable", "tables/Products"}},
         {{"type", "ProductDataTable"}, {"items", {{{"key", "gems"}, {"prize", 1}}}}},
         "Products"},
        {"an unknown platform",
         {{"type", "VantorIapPurchasingProvider"},
          {"analyticsModule", "modules/Analytics"},
          {"productDataTable", "tables/Products"},
          {"platform", "Desktop"}},
         DefaultProducts(),
         "platform"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto assets = hm::test::MemoryAssets(Assets(c.provider, c.products));
        Velloran::Install::MainInstallerPreload::SetAssets(assets.get());
        try {
            // The root is loaded without Boot so that the exception reaches the catch below; a
            // load that succeeds is recorded as a failure.
            Velloran::Install::MainInstallerPreload::LoadCompositionRoot();
            ADD_FAILURE() << "no error";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace Brindlewick::Modules::Purchasing
