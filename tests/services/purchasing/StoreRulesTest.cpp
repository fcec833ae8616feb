/*
 * Checks the static rules applied to a store's products: price text, ownership, restore count and
 * whether a purchase may start. Each test opens a fake store with its own catalogue, looks
 * products up through TryGetProduct and passes the result to the rule under test. The lookup gives
 * null for an unknown id or while the store is loading, and the rules have to accept that null. No
 * frames are stepped, as the rules answer directly.
 */
#include "services/purchasing/StoreRules.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Culture.h"
#include "platform/sdk/FakeInAppStore.h"
#include "tests/services/purchasing/PurchasingFixture.h"

namespace Brindlewick::Modules::Purchasing {
namespace {

using hm::sdk::CatalogueProduct;
using hm::sdk::Decimal;
using State = PurchasingInitializationState;

// The store needs a listener to initialize, but these tests look only at its products and
// receipts, so the callbacks do nothing and a purchase would be reported as complete.
struct NullListener final : hm::sdk::IStoreListener {
    void OnInitialized() override {}
    void OnInitializeFailed(hm::sdk::InitializationFailureReason, const std::string&) override {}
    hm::sdk::ProcessingResult ProcessPurchase(const hm::sdk::StoreProduct&) override {
        return hm::sdk::ProcessingResult::Complete;
    }
    void OnPurchaseFailed(const hm::sdk::StoreProduct&, hm::sdk::PurchaseFailureReason) override {}
};

CatalogueProduct Entry(std::string id, hm::sdk::ProductType type, Decimal price, std::string currency,
                       std::string priceText = "") {
    CatalogueProduct entry;
    entry.id = std::move(id);
    entry.type = type;
    entry.price = price;
    entry.isoCurrencyCode = std::move(currency);
    entry.localizedPriceString = std::move(priceText);
    return entry;
}

class StoreRulesTest : public Testing::PurchasingFixture {
protected:
    void Open(std::vector<CatalogueProduct> catalogue) { store.Initialize(std::move(catalogue), listener); }
    const hm::sdk::StoreProduct* Product(const std::string& id) {
        return StoreRules::TryGetProduct(State::Initialized, store, id);
    }

    hm::sdk::FakeInAppStore store;
    NullListener listener;
};

TEST_F(StoreRulesTest, PriceTexts) {
    using hm::sdk::ProductType;
    // Decimal takes the digits and the scale: (499, 2) is 4.99 and (1990, 3) is 1.990, whose last
    // zero must survive into the text.
    Open({Entry("eur", ProductType::Consumable, Decimal(499, 2), "EUR"),
          Entry("lower", ProductType::Consumable, Decimal(1990, 3), "eur"),
          Entry("usd", ProductType::Consumable, Decimal(499, 2), "USD", "US$4.99"),
          Entry("no_code", ProductType::Consumable, Decimal(499, 2), "")});
    struct Case {
        const char* id;
        State state;
        const char* expected;
    };
    const Case cases[] = {
        {"eur", State::Initialized, "4.99 EUR"},
        {"lower", State::Initialized, "1.990 EUR"},  // the code upper-cased, the store's own scale
        {"usd", State::Initialized, "US$4.99"},      // dollars: the store's text
        {"no_code", State::Initialized, ""},         // no text at all
        {"unknown", State::Initialized, "..."},
        {"eur", State::Loading, "..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The state goes to both calls, so the same eur product that reads "4.99 EUR" when
        // initialized reads "..." while loading.
        EXPECT_EQ(StoreRules::LocalizedPriceString(c.state, StoreRules::TryGetProduct(c.state, store, c.id)),
                  c.expected);
    }
    // Replaces the decimal separator until the end of the test, so the same Decimal now reads 4,99
    // instead of 4.99.
    hm::core::ScopedCulture german({.name = "de-DE", .numberDecimalSeparator = ","});
    EXPECT_EQ(StoreRules::LocalizedPriceString(State::Initialized, Product("eur")), "4,99 EUR");
}

TEST_F(StoreRulesTest, Ownership) {
    using hm::sdk::ProductType;
    Open({Entry("gems", ProductType::Consumable, Decimal(1, 0), "USD"),
          Entry("no_ads", ProductType::NonConsumable, Decimal(1, 0), "USD"),
          Entry("pass", ProductType::Subscription, Decimal(1, 0), "USD"),
          Entry("lapsed", ProductType::Subscription, Decimal(1, 0), "USD"),
          Entry("odd_pass", ProductType::Subscription, Decimal(1, 0), "USD")});
    const auto acceptAll = [](const std::string&) { return true; };
    EXPECT_FALSE(StoreRules::HasProduct(store, Product("no_ads"), acceptAll)) << "no receipt yet";
    EXPECT_FALSE(StoreRules::HasProduct(store, Product("pass"), acceptAll)) << "no receipt yet";
    // Each product gets a receipt, so from here on the type, the subscription state and the
    // receipt check decide.
    for (const char* id : {"gems", "no_ads", "pass", "lapsed", "odd_pass"}) store.SetReceipt(id, "{}");
    // Only this one gets an explicit state; pass and odd_pass keep the fake store's default, which
    // counts as subscribed.
    store.subscriptionStates["lapsed"] = hm::sdk::SubscriptionState::NotSubscribed;

    EXPECT_FALSE(StoreRules::HasProduct(store, Product("gems"), acceptAll)) << "a consumable is never owned";
    EXPECT_TRUE(StoreRules::HasProduct(store, Product("no_ads"), acceptAll));
    EXPECT_TRUE(StoreRules::HasProduct(store, Product("pass"), acceptAll));
    EXPECT_FALSE(StoreRules::HasProduct(store, Product("lapsed"), acceptAll));
    EXPECT_FALSE(StoreRules::HasProduct(store, nullptr, acceptAll));

    // Throws for whatever it is given, so a true result means that the check was not consulted.
    const auto rejectOdd = [](const std::string&) -> bool { throw std::runtime_error("unreadable receipt"); };
    EXPECT_FALSE(StoreRules::HasProduct(store, Product("odd_pass"), rejectOdd)) << "a failing check is not owned";
    EXPECT_TRUE(log->ContainsFragment("unreadable receipt"));
    EXPECT_TRUE(StoreRules::HasProduct(store, Product("no_ads"), rejectOdd)) << "only subscriptions are checked";

    // Of the five with receipts, gems drops out as a consumable and lapsed as not subscribed,
    // which leaves three.
    EXPECT_EQ(StoreRules::RestoreCount(store, acceptAll), 3) << "no_ads, pass, odd_pass";
    EXPECT_EQ(StoreRules::TryGetProduct(State::Loading, store, "no_ads"), nullptr);
}

TEST_F(StoreRulesTest, PurchaseChecksInOrder) {
    using hm::sdk::ProductType;
    CatalogueProduct offline = Entry("offline", ProductType::Consumable, Decimal(1, 0), "USD");
    offline.availableToPurchase = false;
    Open({Entry("gems", ProductType::Consumable, Decimal(1, 0), "USD"), offline});
    // An empty result means the purchase may go ahead; otherwise it holds the result that refuses
    // it.
    const auto check = [&](State state, const char* id, bool pending) {
        const auto refused = StoreRules::CheckPurchase(state, StoreRules::TryGetProduct(state, store, id), pending);
        return refused ? (*refused)->ToString() : std::string("go ahead");
    };
    // Pending is true in the first five lines, so each earlier reason must win over it; it
    // surfaces, as Cancelled, only for a known, available product in an initialized store.
    EXPECT_EQ(check(State::Loading, "gems", true), "Failed(Store not initialized)");
    EXPECT_EQ(check(State::InitializationFailed, "gems", true), "Failed(Store not initialized)");
    EXPECT_EQ(check(State::Initialized, "unknown", true), "Failed(Product not found)");
    EXPECT_EQ(check(State::Initialized, "offline", true), "Failed(Product not available)");
    EXPECT_EQ(check(State::Initialized, "gems", true), "Cancelled");
    EXPECT_EQ(check(State::Initialized, "gems", false), "go ahead");
}

}  // namespace
}  // namespace Brindlewick::Modules::Purchasing
