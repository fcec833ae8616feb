// The subscription screen over a stand-in store (periods listed, prices, owned periods, the
// selection and what Subscribe buys) and the restore flow's outcomes.
#include "ui/app/store/SubscriptionScreen.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation/ecs/KeyToEntityDictionary.h"
#include "foundation/ecs/LookupFilter.h"
#include "meta/economy/store/StoreItemDefComponent.h"
#include "meta/world/TREVariables.h"
#include "platform/ecs/World.h"
#include "tests/meta/economy/EconomyTestKit.h"
#include "tests/ui/app/flow/FlowFixture.h"
#include "ui/app/alerts/AlertState.h"
#include "ui/app/navigation/OwnRoute.h"

namespace BWK::Hollowmere::UI::Code::Widgets {
namespace {

using Brindlewick::Modules::Purchasing::PurchaseResult;
using Brindlewick::Modules::Purchasing::PurchaseResultPtr;
using Brindlewick::Modules::Purchasing::PurchasesRestoreResult;
using Brindlewick::Modules::Purchasing::PurchasesRestoreResultPtr;
using ECS::Code::Store::StoreItemDefComponent;
using ECS::Code::testing::SavedOf;

constexpr const char* kScreen = Views::SubscriptionView::kTemplateName;

class SubscriptionScreenTest : public Testing::FlowFixture {
protected:
    void SetUp() override {
        FlowFixture::SetUp();
        services = PurchasingServices{
            .restorePurchases = [this]() -> hm::tasks::Task<PurchasesRestoreResultPtr> {
                ++restores;
                co_return restoreResult;
            },
            .hasProduct = [this](const std::string& id) { return owned.contains(id); },
            .localizedPrice = [](const std::string& id) { return "$" + id; },
            .purchase = [this](std::string id) -> hm::tasks::Task<PurchaseResultPtr> {
                purchases.push_back(id);
                co_return PurchaseResult::Cancelled();
            }};
        const auto view = views.Get(kScreen);
        hm::ui::StateProvider::Register<SubscriptionWidget>([this, view] {
            return std::make_unique<SubscriptionState>(hm::ui::ViewReference::Of<Views::SubscriptionView>(view), services);
        });
        hm::ui::StateProvider::Register<StorePurchasesRestoreFlow>(
            [this] { return std::make_unique<StorePurchasesRestoreFlowState>(services); });
    }

    // The tuning row naming the membership "pass" and its store row listing `productIds`.
    void Membership(std::vector<std::string> productIds) {
        // Starts from a fresh default world, so a test can call this once per case without rows of
        // the case before staying behind.
        hm::ecs::World::ResetDefault();
        hm::ecs::World& world = hm::ecs::World::Default();
        // This key and the key of the store row below must be the same: it is the only link from
        // the tuning row to the products.
        world.CreateEntity().Set(ECS::Code::TREVariables::TREVariablesComponent{.vipMembershipPurchaseKey = "pass"});
        StoreItemDefComponent row{.key = "pass", .baseEnabled = true, .type = ECS::Code::Store::StoreItemType::Subscription,
                                  .productIds = std::move(productIds)};
        row.currentEnabled = SavedOf<Skerrow::SavedVariableBool>("Store.pass.currentEnabled");
        auto keys = std::make_shared<Skerrow::KeyToEntityDictionary>();
        hm::ecs::Entity entity = world.CreateEntity();
        // The dictionary takes the key before the row is moved into the entity; after the move
        // `row.key` can no longer be relied on.
        keys->Add(row.key, entity);
        entity.Set(std::move(row));
        world.CreateEntity().Set(Skerrow::LookupComponent<StoreItemDefComponent>{keys});
        world.Refresh();
    }
    // The page's OnClose pops the page's own route, and that completes `closed`. Call Membership
    // first, so that the store row exists when the screen is built. The 0.3 s run outlasts the 0.2
    // s fade.
    void Open() {
        closed = Root().Push(OwnFadeRoute({"subscription", hm::ui::ModalType::Popup}, 0.2f, 0.2f, [](const OwnRoutePtr& own) {
            auto page = std::make_shared<SubscriptionWidget>();
            page->OnClose = PopOwn(own);
            return page;
        }));
        RunFor(0.3);
    }
    // Needs the screen to be open. The const is cast away so that tests can call SetSelection and
    // Subscribe on the state directly, without a button.
    SubscriptionState& Screen() const {
        return const_cast<SubscriptionState&>(dynamic_cast<const SubscriptionState&>(*screen.FindView(kScreen)->state));
    }
    // Gives false for a hidden node and also for a view or node that is not found.
    bool NodeShown(const char* node) const {
        const auto view = screen.FindView(kScreen);  // the node lives in the view's record
        const auto* found = view ? view->Node(node) : nullptr;
        return found && found->shown;
    }
    // "<style> <message>" of the alert on screen; empty when none.
    std::string Alert() const {
        // A hidden alert view counts as no alert, the same as a missing one. With style
        // Purchases_Restored and message 2 the result is "Purchases_Restored 2".
        const auto view = screen.FindView("AlertView");
        if (!view || !view->shown) return {};
        const auto& alert = dynamic_cast<const Alerts::AlertState&>(*view->state);
        return alert.Style() + " " + alert.Message();
    }

    PurchasingServices services;
    std::set<std::string> owned;
    std::vector<std::string> purchases;
    PurchasesRestoreResultPtr restoreResult = PurchasesRestoreResult::Restored(0);
    int restores = 0;
    hm::tasks::Task<std::any> closed;
};

TEST_F(SubscriptionScreenTest, ThePeriodsListedTheirPricesAndTheSubscribeButtonFollowTheStore) {
    struct Case {
        const char* name;
        std::vector<std::string> ids;
        std::set<std::string> owned;
        std::vector<std::string> prices;  // week, month, year
        std::vector<bool> roots;          // week, month, year shown
        bool canSubscribe;
    };
    // The ids stand in week, month, year order, and a shorter list leaves the later periods with
    // an empty price and a hidden root. Owning a listed period takes the Subscribe button away. In
    // the fourth case the owned "m" is not among the listed ids, so it does not count. With
    // nothing listed the button still shows, because only ownership hides it.
    const std::vector<Case> cases{
        {"three periods", {"w", "m", "y"}, {}, {"$w", "$m", "$y"}, {true, true, true}, true},
        {"a month owned", {"w", "m", "y"}, {"m"}, {"$w", "$m", "$y"}, {true, true, true}, false},
        {"two listed", {"w", "m"}, {}, {"$w", "$m", ""}, {true, true, false}, true},
        {"an unlisted id owned", {"w"}, {"m"}, {"$w", "", ""}, {true, false, false}, true},
        {"none listed", {}, {}, {"", "", ""}, {false, false, false}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The store is set up before the screen opens, and the screen is closed at the end of the
        // case, so each case looks at a screen of its own.
        Membership(c.ids);
        owned = c.owned;
        Open();
        SubscriptionState& state = Screen();
        // Counts the listed ids, owned or not: 3, 3, 2, 1 and 0 over the cases.
        EXPECT_EQ(state.Variants(), static_cast<std::int32_t>(c.ids.size()));
        EXPECT_EQ((std::vector<std::string>{state.WeekPrice(), state.MonthPrice(), state.YearPrice()}), c.prices);
        EXPECT_EQ((std::vector<bool>{NodeShown("weekRoot"), NodeShown("monthRoot"), NodeShown("yearRoot")}), c.roots);
        EXPECT_EQ(state.CanSubscribe(), c.canSubscribe);
        EXPECT_EQ(NodeShown("subscribeButton"), c.canSubscribe);
        // Goes through the page's OnClose, so this also checks that the close button pops the
        // route.
        ASSERT_TRUE(screen.Click(kScreen, "closeButton"));
        RunFor(0.3);
        EXPECT_TRUE(closed.IsCompleted());
    }
}

TEST_F(SubscriptionScreenTest, SubscribeBuysTheSelectedPeriodFromMonthAndTheScreenStaysOpen) {
    Membership({"w", "m"});
    Open();
    // Month is selected before any click, which is why the first Subscribe below buys "m".
    EXPECT_EQ(Screen().Selection(), SubscriptionSelection::Month);
    EXPECT_TRUE(NodeShown("monthSelected"));
    EXPECT_FALSE(NodeShown("weekSelected"));
    ASSERT_TRUE(screen.Click(kScreen, "subscribeButton"));
    ASSERT_TRUE(screen.Click(kScreen, "weekButton"));
    RunFor(0.1);
    EXPECT_TRUE(NodeShown("weekSelected"));
    EXPECT_FALSE(NodeShown("monthSelected"));
    ASSERT_TRUE(screen.Click(kScreen, "subscribeButton"));
    // The year is not listed: nothing to buy.
    Screen().SetSelection(SubscriptionSelection::Year);
    // Called on the state rather than through the button. It is the third Subscribe of the test
    // and must leave no entry in `purchases`.
    Screen().Subscribe();
    RunFor(0.3);
    // "m" comes from the initial selection and "w" from the click on weekButton, in the order they
    // were bought.
    EXPECT_EQ(purchases, (std::vector<std::string>{"m", "w"}));
    // Both purchases were answered as cancelled, and neither that answer nor the empty year closed
    // the screen.
    EXPECT_FALSE(closed.IsCompleted());
    // The store's answer came: the month is owned now.
    owned.insert("m");
    // Nothing is clicked or reopened here: the open screen has to notice the new ownership by
    // itself within 0.1 s.
    RunFor(0.1);
    EXPECT_FALSE(Screen().CanSubscribe());
}

TEST_F(SubscriptionScreenTest, TheRestoreFlowTellsTheOutcomeAndGrantsNothingItself) {
    struct Case {
        const char* name;
        PurchasesRestoreResultPtr result;
        const char* alert;  // empty: none shown
    };
    // Restoring zero purchases is still an answer and gets its alert, with 0 as the message. A
    // null result shows no alert, and the flow then ends without a click.
    const std::vector<Case> cases{
        {"nothing to restore", PurchasesRestoreResult::Restored(0), "Purchases_Restored 0"},
        {"two restored", PurchasesRestoreResult::Restored(2), "Purchases_Restored 2"},
        {"failed", PurchasesRestoreResult::Failed("Store not initialized"), "Purchases_Restore_Failed Store not initialized"},
        {"no answer", nullptr, ""},
    };
    Membership({"w"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restoreResult = c.result;
        hm::tasks::Task<std::any> ended =
            Root().Push(OwnFlowFadeRoute<StorePurchasesRestoreFlow>({"store_purchases_restore", hm::ui::ModalType::Popup}, 0.2f, 0.2f));
        RunFor(0.6);
        EXPECT_EQ(Alert(), c.alert);
        if (!std::string(c.alert).empty()) {
            // While the alert is up the flow waits for it. CanClose is false, so the test leaves
            // through the OK button, and only then may the flow complete.
            EXPECT_FALSE(ended.IsCompleted());
            const auto view = screen.FindView("AlertView");
            EXPECT_FALSE(dynamic_cast<const Alerts::AlertState&>(*view->state).CanClose());
            ASSERT_TRUE(screen.Click("AlertView", "okButton"));
            RunFor(0.6);
        }
        EXPECT_TRUE(ended.IsCompleted());
    }
    // One restore call for each of the four cases; restoring must not start a purchase.
    EXPECT_EQ(restores, 4);
    EXPECT_TRUE(purchases.empty());
}

}  // namespace
}  // namespace BWK::Hollowmere::UI::Code::Widgets
