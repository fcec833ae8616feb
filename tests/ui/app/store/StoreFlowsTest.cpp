// The two store purchase flows over stand-ins for the platform store and the adverts: a purchase
// credits its drops exactly once and only when it succeeded, an advert offer takes turns over its
// drops and rests after its claims, a subscription grants when owned, and the currency shop's
// items are taken free, for an advert or for gems as the shop allows.
#include "ui/app/store/StoreFlows.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation/ecs/KeyToEntityDictionary.h"
#include "foundation/ecs/LookupExtensions.h"
#include "foundation/ecs/LookupFilter.h"
#include "meta/economy/store/CurrenciesStoreEvents.h"
#include "meta/economy/store/CurrenciesStorePurchaseSystem.h"
#include "meta/economy/store/StoreSystems.h"
#include "platform/core/Clock.h"
#include "platform/ecs/World.h"
#include "platform/engine/prefs/Preferences.h"
#include "tests/meta/economy/EconomyTestKit.h"
#include "tests/meta/economy/store/StoreRowKit.h"
#include "tests/meta/economy/GemsKit.h"
#include "tests/ui/app/drops/DropFlowFixture.h"
#include "tests/ui/app/gems/NotEnoughGemsStub.h"

namespace BWK::Hollowmere::UI::Code {
namespace {

using Brindlewick::Modules::Advertising::AdResult;
using Brindlewick::Modules::Advertising::AdResultPtr;
using Brindlewick::Modules::Purchasing::PurchaseResult;
using Brindlewick::Modules::Purchasing::PurchaseResultPtr;
using ECS::Code::CurrenciesStore::CurrenciesStoreItemDefComponent;
using ECS::Code::Store::StoreItemDefComponent;
using ECS::Code::Store::StoreItemType;
using ECS::Code::testing::SavedOf;
using Velloran::DropSystem::Drop;

// The plain gem drop used throughout, so that tests differ only in the amount.
Drop Gems(std::int32_t amount) { return Drop::Int("hard_currency", "Gems", amount); }

// Sets up store rows, shop rows and the two systems behind them, then registers both purchase
// flows with services that record each call. A test chooses the outcome beforehand through
// `nextPurchase`, `nextAdvert` and `owned`, runs a flow, and reads the credited drops, the
// recorded calls and the analytics events.
class StoreFlowsTest : public Testing::DropFlowFixture {
protected:
    void SetUp() override {
        DropFlowFixture::SetUp();
        // The date comes from a manual clock that no test moves on, so a rest or a free slot
        // timeout started during a test cannot run out before it ends.
        clock.SetUtc(hm::core::SystemTime{std::chrono::seconds(1772359200)});
        hm::core::Clocks::SetDate(&clock);
        // The kit works on `gemsAmount`, so tests set the balance through that variable and read
        // from it what was paid.
        gems = std::make_unique<ECS::Code::testing::GemsKit>(gemsAmount, abVariant,
                                                             ECS::Code::testing::GemsKit::Others{{"Key_Wood_Chest", &woodKeys}});
        hm::ecs::World& world = hm::ecs::World::Default();
        auto storeRows = std::make_shared<Skerrow::KeyToEntityDictionary>();
        // One row for each way through the store flow: a real product, a real product with no id,
        // an advert offer, and a subscription with two product ids.
        for (StoreItemDefComponent row : {Item("gems_pile", StoreItemType::Real, {"gems_pile"}),
                                          Item("no_id", StoreItemType::Real, {}), Item("Gems_Free", StoreItemType::Video, {}),
                                          Item("pass", StoreItemType::Subscription, {"pass_week", "pass_year"})}) {
            hm::ecs::Entity entity = world.CreateEntity();
            // The key is read here, before the row is moved into the entity on the next line;
            // after the move its content could not be relied on.
            storeRows->Add(row.key, entity);
            entity.Set(std::move(row));
        }
        world.CreateEntity().Set(Skerrow::LookupComponent<StoreItemDefComponent>{storeRows});
        world.Refresh();
        // `Row` finds rows through the lookup component, so these lines have to come after that
        // component is set and the world refreshed. The offer moves on through its drops, allows
        // three claims and then rests for 240 minutes, which is four hours.
        Row("Gems_Free").dropType = StoreItemDefComponent::DropType::Round;
        Row("Gems_Free").breakCount = 3;
        Row("Gems_Free").breakTimeoutMinutes = 240;
        auto shopRows = std::make_shared<Skerrow::KeyToEntityDictionary>();
        // The two numbers are the free and the advert timeout. Chest_Free has only the first and
        // Key_Video only the second. Chest has neither, so it can be had for gems alone.
        for (CurrenciesStoreItemDefComponent row : {ShopItem("Chest_Free", 14400, 0), ShopItem("Key_Video", 0, 7200), ShopItem("Chest", 0, 0)}) {
            hm::ecs::Entity entity = world.CreateEntity();
            shopRows->Add(row.key, entity);
            entity.Set(std::move(row));
        }
        world.CreateEntity().Set(Skerrow::LookupComponent<CurrenciesStoreItemDefComponent>{shopRows});

        hm::ecs::SystemsGroup& group = world.AddSystemsGroup(0);
        // The preferences are kept in memory, so rest times do not carry over from one test to the
        // next, and the notification callback does nothing.
        breaks = group.Add<ECS::Code::Store::StoreBreakSystem>(ECS::Code::Store::StoreBreakSystem::Setup{
            .prefs = &devicePrefs, .scheduleNotification = [](const std::string&, hm::core::DateTime) {}});
        shop = group.Add<ECS::Code::CurrenciesStore::CurrenciesStorePurchaseSystem>(
            ECS::Code::CurrenciesStore::CurrenciesStorePurchaseSystem::Setup{
                .hardCurrencies = &gems->Model(),
                .pendingDrops = pendingDrops.get(),
                .purchasedEvent = &shopPurchased,
                .scheduleNotification = [](const std::string&, hm::core::DateTime) {}});

        Testing::RegisterNotEnoughGemsStub();
        const Widgets::StoreFlowServices services{
            .purchase = [this](std::string id) -> hm::tasks::Task<PurchaseResultPtr> {
                purchases.push_back(id);
                // Read when the flow asks, not when the services are built, so a test can change
                // the outcome between purchases.
                co_return nextPurchase;
            },
            .hasProduct = [this](const std::string& id) { return owned.contains(id); },
            .showRewarded = [this](std::string placement) -> hm::tasks::Task<AdResultPtr> {
                adverts.push_back(placement);
                co_return nextAdvert;
            },
            .showSubscription = [this](const hm::ui::BuildContext&) -> hm::tasks::Task<> {
                // Only counts the visit and returns at once. `owned` stays as it was, which
                // amounts to a player closing the screen without subscribing.
                ++subscriptionScreens;
                co_return;
            }};
        // The state gets plain pointers to the break system and the event, both of which the
        // fixture owns. `services` is captured by copy, as the local variable ends with SetUp.
        hm::ui::StateProvider::Register<Widgets::StorePurchaseFlow>([this, services] {
            return std::make_unique<Widgets::StorePurchaseFlowState>(Widgets::StorePurchaseFlowState::Setup{
                .breakSystem = breaks.get(), .allFreeStoreItemsGrabbedEvent = &allFree, .services = services});
        });
        hm::ui::StateProvider::Register<Widgets::StoreCurrencyPurchaseFlow>([this, services] {
            return std::make_unique<Widgets::StoreCurrencyPurchaseFlowState>(
                Widgets::StoreCurrencyPurchaseFlowState::Setup{.purchaseSystem = shop.get(), .services = services});
        });
        allFree.Subscribe([this](const auto&) { ++allFreeRaised; });
        Frames(2);
    }
    void TearDown() override {
        // The app goes first, because its flows hold pointers to the systems and events of this
        // fixture.
        app.Dispose();
        // The global clock pointer refers to a member of this fixture and would dangle once the
        // fixture is destroyed.
        hm::core::Clocks::SetDate(nullptr);
        DropFlowFixture::TearDown();
    }
    void UpdateWorlds(float deltaTime) override {
        // The world is updated before the globals finish their frame, so changes the systems make
        // to global variables fall within the same frame.
        hm::ecs::World::Default().Update(deltaTime);
        Skerrow::Globals::GlobalsUpdater::ProcessFrameEnd();
    }

    // The saved variables are attached by the kit; among them is the `purchaseCount` that the
    // tests read.
    static StoreItemDefComponent Item(std::string key, StoreItemType type, std::vector<std::string> productIds) {
        return ECS::Code::testing::WithSavedVariables(
            {.key = key, .baseEnabled = true, .type = type, .category = "Gems", .productIds = std::move(productIds)});
    }
    static CurrenciesStoreItemDefComponent ShopItem(std::string key, std::int32_t freeTimeout, std::int32_t videoTimeout) {
        // Every shop item costs 25 gems; the gem tests set their balances around this price.
        CurrenciesStoreItemDefComponent row{.key = key, .baseEnabled = true, .type = "Gems", .category = "Chests", .price = 25,
                                            .specialFreeTimeout = freeTimeout, .specialVideoTimeout = videoTimeout};
        // The item's key is part of the prefix, so no two rows share a saved value. For Chest the
        // free slot is kept under "CurrenciesStore.Chest.nextFreeTime".
        const std::string at = "CurrenciesStore." + key + ".";
        row.currentEnabled = SavedOf<Skerrow::SavedVariableBool>(at + "currentEnabled");
        row.nextFreeTime = SavedOf<Skerrow::SavedVariableDateTime>(at + "nextFreeTime");
        row.nextVideoTime = SavedOf<Skerrow::SavedVariableDateTime>(at + "nextVideoTime");
        row.notify = SavedOf<Skerrow::SavedVariableBool>(at + "notify");
        return row;
    }
    // Returns a reference to the row in the world, not a copy, so what SetUp writes through it is
    // what the flows see. The key must be one of those added there.
    static StoreItemDefComponent& Row(const std::string& key) {
        return Skerrow::LookupExtensions::FilterLookup<StoreItemDefComponent>(hm::ecs::World::Default()).GetDataRef(key).Value();
    }

    // Runs one purchase flow to its end, closing the reward cards it shows.
    void Buy(hm::ui::WidgetPtr flow) {
        Mount(std::move(flow), "purchase");
        RunFor(0.6);  // the processing popup, then the reward's card
        // Closes cards one by one until none is shown. The limit of ten keeps a card that will not
        // close from hanging the test.
        for (int i = 0; i < 10 && !ShownCards().empty(); ++i) CloseCard();
        RunFor(0.5);
    }
    void BuyItem(const std::string& key, std::vector<Drop> drops) { Buy(std::make_shared<Widgets::StorePurchaseFlow>(key, std::move(drops))); }
    // Turns each store event into one line of text and skips the others. Arguments are nested,
    // each holding the next one inside it, so a category Gems containing a name gems_pile becomes
    // "store_purchase category=Gems name=gems_pile".
    std::vector<std::string> StoreEvents() const {
        std::vector<std::string> events;
        for (const auto& sent : analytics->sent) {
            if (sent.name != "store_purchase" && sent.name != "store_purchase_ad_gems") continue;
            const auto& top = sent.args->front();
            std::string text = sent.name + " " + top.Key() + "=" + top.Value();
            // Goes one level deeper each time and takes only the first argument found there. It
            // stops where the inner list is null or empty.
            for (const auto* args = top.InnerArgs().get(); args && !args->empty(); args = args->front().InnerArgs().get())
                text += " " + args->front().Key() + "=" + args->front().Value();
            events.push_back(text);
        }
        return events;
    }

    hm::core::ManualClock clock;
    hm::engine::Preferences devicePrefs{hm::engine::Preferences::kInMemory};
    // These variables are declared before `gems`, so they are destroyed after the kit that refers
    // to them.
    Skerrow::Globals::GlobalVariableString abVariant{{.name = "AbVariant", .customKey = "", .defaultValue = ""}};
    Skerrow::Globals::GlobalVariableInt gemsAmount{{.name = "Gems", .customKey = "", .defaultValue = 10}};
    Skerrow::Globals::GlobalVariableInt woodKeys{{.name = "Key_Wood_Chest", .customKey = "", .defaultValue = 0}};
    std::unique_ptr<ECS::Code::testing::GemsKit> gems;
    ECS::Code::CurrenciesStore::AllFreeStoreItemsGrabbedEvent allFree{"AllFreeStoreItemsGrabbedEvent"};
    ECS::Code::CurrenciesStore::CurrenciesStorePurchasedEvent shopPurchased{"CurrenciesStorePurchasedEvent"};
    std::shared_ptr<ECS::Code::Store::StoreBreakSystem> breaks;
    std::shared_ptr<ECS::Code::CurrenciesStore::CurrenciesStorePurchaseSystem> shop;
    // Unless a test says otherwise, purchases are cancelled and adverts are watched to the end.
    PurchaseResultPtr nextPurchase = PurchaseResult::Cancelled();
    AdResultPtr nextAdvert = AdResult::Completed("test");
    std::set<std::string> owned;
    std::vector<std::string> purchases, adverts;
    int subscriptionScreens = 0, allFreeRaised = 0;
};

TEST_F(StoreFlowsTest, AProductIsCreditedOnceAndOnlyWhenThePurchaseSucceeded) {
    struct Case {
        const char* name;
        PurchaseResultPtr result;
        const char* logged;  // why nothing was credited; null: credited
    };
    // Success has to come last. The purchase count and the sent analytics are not reset between
    // cases, and the first two expect a count of 0 and no events.
    const std::vector<Case> cases{
        {"cancelled", PurchaseResult::Cancelled(), "Store purchase of 'gems_pile' did not succeed: Cancelled"},
        {"failed", PurchaseResult::Failed("card declined"), "Store purchase of 'gems_pile' did not succeed: Failed(card declined)"},
        {"succeeded", PurchaseResult::Succeed({.key = "gems_pile"}), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        credited.clear();
        purchases.clear();
        nextPurchase = c.result;
        BuyItem("gems_pile", {Gems(100)});
        EXPECT_EQ(purchases, std::vector<std::string>{"gems_pile"});
        if (c.logged) {
            EXPECT_TRUE(Credited().empty());
            EXPECT_EQ(Row("gems_pile").purchaseCount->Value(), 0);
            EXPECT_TRUE(log->ContainsFragment(c.logged));
            EXPECT_TRUE(StoreEvents().empty());
        } else {
            EXPECT_EQ(Credited(), std::vector<std::string>{"Gems store"});
            ASSERT_EQ(credited.size(), 1u);
            EXPECT_EQ(credited[0].sourceType, Velloran::DropSystem::DropSourceType::Iap);
            EXPECT_EQ(credited[0].sourceKey, std::optional<std::string>("gems_pile"));
            EXPECT_EQ(Row("gems_pile").purchaseCount->Value(), 1);
            EXPECT_EQ(StoreEvents(), std::vector<std::string>{"store_purchase category=Gems name=gems_pile"});
        }
        // Holds for success too: once credited, the drop is no longer pending and cannot be
        // granted again from there.
        EXPECT_TRUE(pendingDrops->Value().empty());
    }

    // A product without an id is never sold.
    purchases.clear();
    BuyItem("no_id", {Gems(5)});
    // The flow stops before it reaches the platform store, so no purchase is recorded.
    EXPECT_TRUE(purchases.empty());
    EXPECT_TRUE(log->ContainsFragment("No product id found for 'no_id' store item"));
}

TEST_F(StoreFlowsTest, FreeGemsTakeTurnsOverTheirDropsThenRest) {
    const std::vector<Drop> drops{Gems(5), Gems(10), Gems(15)};
    // The same list is passed each time, so the step from 5 to 10 to 15 comes from the offer's own
    // progress. The third claim also uses up the break count of 3.
    for (int i = 0; i < 3; ++i) BuyItem("Gems_Free", drops);
    EXPECT_EQ(adverts, (std::vector<std::string>{"Gems_Free", "Gems_Free", "Gems_Free"}));
    std::vector<std::int32_t> amounts;
    for (const auto& opened : credited) amounts.push_back(opened.drop.IntAmount());
    EXPECT_EQ(amounts, (std::vector<std::int32_t>{5, 10, 15}));
    EXPECT_EQ(credited.back().sourceType, Velloran::DropSystem::DropSourceType::Ads);
    EXPECT_EQ(allFreeRaised, 1) << "raised once the third was taken";
    EXPECT_EQ(StoreEvents(), (std::vector<std::string>{
                                 "store_purchase category=Gems name=Gems_Free", "store_purchase_ad_gems total=1",
                                 "store_purchase category=Gems name=Gems_Free", "store_purchase_ad_gems total=2",
                                 "store_purchase category=Gems name=Gems_Free", "store_purchase_ad_gems total=3"}));

    // Resting: the fourth asks to come back later and shows no advert.
    Mount(std::make_shared<Widgets::StorePurchaseFlow>("Gems_Free", drops), "purchase");
    RunFor(0.3);
    EXPECT_EQ(UiEvents().back(), "navigation alert_Return_Later/open");
    EXPECT_EQ(adverts.size(), 3u);
    ASSERT_TRUE(screen.Click("AlertView", "okButton"));
    RunFor(0.3);
    EXPECT_EQ(credited.size(), 3u);
}

TEST_F(StoreFlowsTest, AnAdvertNotWatchedGrantsNothingAndOnlyAMissingOneSaysSo) {
    nextAdvert = AdResult::Canceled("test");
    BuyItem("Gems_Free", {Gems(5)});
    EXPECT_TRUE(credited.empty());
    EXPECT_FALSE(screen.Shows("AlertView")) << "a skipped advert says nothing";

    nextAdvert = AdResult::NotAvailable("NO_FILL");
    // The alert waits for a click, so this too is mounted by hand.
    Mount(std::make_shared<Widgets::StorePurchaseFlow>("Gems_Free", std::vector<Drop>{Gems(5)}), "purchase");
    RunFor(0.5);
    EXPECT_EQ(UiEvents().back(), "navigation alert_Ad_Not_Available/open");
    ASSERT_TRUE(screen.Click("AlertView", "okButton"));
    RunFor(0.3);
    EXPECT_TRUE(credited.empty());
    // Neither attempt counted as a claim, so a failed advert does not bring the rest any closer.
    EXPECT_EQ(Row("Gems_Free").purchaseCount->Value(), 0);
}

TEST_F(StoreFlowsTest, ASubscriptionGrantsWhenOwnedAndTheScreenDecidesOtherwise) {
    BuyItem("pass", {Gems(20)});
    EXPECT_EQ(subscriptionScreens, 1) << "not owned: the subscription screen first";
    EXPECT_TRUE(credited.empty()) << "closed without subscribing";

    // Owning one of the two product ids is enough, and it need not be the first.
    owned = {"pass_year"};
    BuyItem("pass", {Gems(20), Drop::Int("hard_currency", "Key_Wood_Chest", 1)});
    EXPECT_EQ(subscriptionScreens, 1) << "owned: no screen";
    EXPECT_EQ(Credited(), (std::vector<std::string>{"Gems store", "Key_Wood_Chest store"})) << "both drops, as one list";
}

TEST_F(StoreFlowsTest, TheCurrencyShopTakesFreeAdvertAndGemItemsAsItAllows) {
    // Free now: taken without gems, and the slot closes.
    Buy(std::make_shared<Widgets::StoreCurrencyPurchaseFlow>("Chest_Free", std::vector<Drop>{Gems(3)}));
    EXPECT_EQ(Credited(), std::vector<std::string>{"Gems currencies_store"});
    // The balance stays at 10 although three gems were credited: here drops end up in the
    // fixture's record and do not reach `gemsAmount`.
    EXPECT_EQ(gemsAmount.Value(), 10) << "nothing paid";
    // A default DateTime means no time has been set, so any other value shows that the free slot
    // is now waiting.
    EXPECT_NE(shop->GetItem("Chest_Free").nextFreeTime->Value(), hm::core::DateTime());

    // For an advert.
    credited.clear();
    Buy(std::make_shared<Widgets::StoreCurrencyPurchaseFlow>("Key_Video", std::vector<Drop>{Gems(1)}));
    EXPECT_EQ(adverts, std::vector<std::string>{"Key_Video"});
    ASSERT_EQ(credited.size(), 1u);
    EXPECT_EQ(credited[0].sourceType, Velloran::DropSystem::DropSourceType::Ads);

    // Too few gems: the popup for the price, nothing bought.
    credited.clear();
    // One gem short of the price of 25.
    gemsAmount.SetValue(24);
    Mount(std::make_shared<Widgets::StoreCurrencyPurchaseFlow>("Chest", std::vector<Drop>{Gems(1)}), "purchase");
    RunFor(0.3);
    // The popup is given the full price, not the single gem that is missing.
    EXPECT_EQ(screen.Text(Testing::kNotEnoughGemsStub, "required"), "25");
    ASSERT_TRUE(screen.Click(Testing::kNotEnoughGemsStub, "closeGems"));
    RunFor(0.3);
    EXPECT_TRUE(credited.empty());
    EXPECT_EQ(gemsAmount.Value(), 24);

    // Enough: paid.
    gemsAmount.SetValue(30);
    Buy(std::make_shared<Widgets::StoreCurrencyPurchaseFlow>("Chest", std::vector<Drop>{Gems(1)}));
    // Leaves 5. The gem in the drop is not added, as credited drops do not change this balance.
    EXPECT_EQ(gemsAmount.Value(), 30 - 25);
    const std::vector<std::string> events = StoreEvents();
    EXPECT_EQ(events.back(), "store_purchase category=Chests name=Chest special=default");
    // `credited` was cleared along the way but the analytics were not, so the first event is still
    // that of the free chest. The purchase refused for lack of gems lies in between and is not
    // checked here.
    EXPECT_EQ(events.front(), "store_purchase category=Chests name=Chest_Free special=free");
}

}  // namespace
}  // namespace BWK::Hollowmere::UI::Code
