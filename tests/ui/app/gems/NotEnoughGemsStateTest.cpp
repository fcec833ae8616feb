/*
 * Runs the not-enough-gems popup on the flow fixture with a fake balance and a fake catalogue, and
 * checks which packs it offers, how it closes and which UI events it sends. A test fills the
 * catalogue, then calls `Open`, which sets the balance, pushes the popup and runs frames. Results
 * are read from the recorded screen, the log and the events. The popup's state shares both fakes
 * with the test, so a change to a fake while the popup is open reaches it.
 */
#include "ui/app/gems/NotEnoughGemsState.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/reactive/Atom.h"
#include "platform/tasks/CompletionSource.h"
#include "tests/ui/app/flow/FlowFixture.h"
#include "ui/app/gems/NotEnoughGemsView.h"
#include "ui/app/navigation/NavigatorExtensions.h"

namespace BWK::Hollowmere::UI::Code::Widgets {
namespace {

using Velloran::DropSystem::Drop;

constexpr const char* kPopup = Views::NotEnoughGemsView::kTemplateName;

class FakeBalance final : public IGemBalance {
public:
    std::int32_t Gems() const override { return gems.Value(); }
    // Reactive rather than a plain number, so that the popup can notice a change while it is open;
    // TheOffersFollowTheBalance depends on this.
    hm::reactive::Atom<std::int32_t> gems{"FakeBalance.gems", 0};
};

// Keys and rows are separate so that a key can be listed without a row behind it, which the last
// test needs.
class FakeCatalogue final : public IGemPackCatalogue {
public:
    std::vector<std::string> GemPurchaseKeys() const override { return keys; }
    GemPackRow Find(const std::string& key) const override {
        const auto row = rows.find(key);
        // The last test looks for this text in the log, so the two must change together.
        if (row == rows.end()) throw hm::core::InvalidOperationException("item of type 'StoreItemDefComponent' with key '" + key + "' not exists");
        return row->second;
    }
    // Sets the list order the offers must keep. `rows` cannot carry it, because a map sorts by key
    // and would put "gems_100" before "gems_500".
    std::vector<std::string> keys;
    std::map<std::string, GemPackRow> rows;
};

// The one shape of row that counts as a gem pack: a single integer drop of "Gems" as
// "hard_currency". Cases that must be turned down spell out their rows by hand or pass `enabled`
// as false.
GemPackRow Gems(std::int32_t amount, bool enabled = true) { return {enabled, {Drop::Int("hard_currency", "Gems", amount)}}; }

class NotEnoughGemsTest : public Testing::FlowFixture {
protected:
    void SetUp() override {
        FlowFixture::SetUp();
        const auto view = views.Get(kPopup);
        // Captures `this`, so each popup created later gets the fakes the fixture holds at that
        // moment.
        hm::ui::StateProvider::Register<NotEnoughGemsWidget>([this, view] {
            return std::make_unique<NotEnoughGemsState>(hm::ui::ViewReference::Of<Views::NotEnoughGemsView>(view), balance,
                                                        catalogue);
        });
    }
    // Opens the popup for a price of `required` gems with the balance at `gems`.
    void Open(std::int32_t required, std::int32_t gems) {
        // Set before the push, so the first build of the popup already works with this balance.
        balance->gems.SetValue(gems);
        closed = NavigatorExtensions::PushNotEnoughGemsWithOffers(&Root(), required);
        RunFor(0.15);
    }
    // Keeps the order in which the screen lists its views, so comparing the result checks the
    // order of the offers too.
    std::vector<std::string> Offers() const {
        std::vector<std::string> keys;
        for (const auto& view : screen.Views())
            if (view.shown && view.templateName == "OfferCard") keys.push_back(view.Node("offerKey")->text);
        return keys;
    }
    // Needs the popup on screen, since the view found is dereferenced directly. The recorded state
    // is const; the cast lets a test call the state's own handlers.
    NotEnoughGemsState& Popup() const {
        return const_cast<NotEnoughGemsState&>(dynamic_cast<const NotEnoughGemsState&>(*screen.FindView(kPopup)->state));
    }
    // Hands out the card's widget so that a test can fire its callbacks as the card would. An
    // unknown key throws, which fails the test with the key in the message.
    const StoreRealPurchaseWidget& Card(const std::string& key) const {
        for (const auto& view : screen.Views())
            if (view.templateName == "OfferCard" && view.Node("offerKey")->text == key)
                return dynamic_cast<const Testing::OfferCardState&>(*view.state).Widget();
        throw std::runtime_error("no card " + key);
    }

    std::shared_ptr<FakeBalance> balance = std::make_shared<FakeBalance>();
    std::shared_ptr<FakeCatalogue> catalogue = std::make_shared<FakeCatalogue>();
    // The task of the latest push, replaced by each `Open`; it completes once that popup has been
    // popped.
    hm::tasks::Task<> closed;
};

// Which packs cover a price of 100 gems with 40 held (a shortfall of 60).
TEST_F(NotEnoughGemsTest, OffersAtMostTwoGemPacksThatCoverTheShortfall) {
    // Most packs that must be refused are worth 500 or more, far above the shortfall, so only
    // their shape or their switch can be the reason. The boundary is pinned by 60, which is
    // offered, and 59, which is not.
    const struct {
        const char* name;
        std::vector<std::pair<std::string, GemPackRow>> rows;
        std::vector<std::string> offered;
    } cases[] = {
        {"exactly the shortfall", {{"gems_60", Gems(60)}}, {"gems_60"}},
        {"one gem less", {{"gems_59", Gems(59)}}, {}},
        {"first two of three, in list order",
         {{"gems_500", Gems(500)}, {"gems_80", Gems(80)}, {"gems_100", Gems(100)}},
         {"gems_500", "gems_80"}},
        {"not enabled", {{"gems_off", Gems(1000, false)}, {"gems_on", Gems(70)}}, {"gems_on"}},
        {"two drops", {{"gems_bundle", {true, {Drop::Int("hard_currency", "Gems", 500), Drop::Int("hard_currency", "Gems", 5)}}}},
         {}},
        {"another currency", {{"keys", {true, {Drop::Int("hard_currency", "Key_Wood_Chest", 500)}}}}, {}},
        {"another item type", {{"bones", {true, {Drop::Int("currency", "Gems", 500)}}}}, {}},
        {"a big-number amount", {{"gems_big", {true, {Drop::BigDouble("hard_currency", "Gems", 500)}}}}, {}},
        {"no drops", {{"gems_empty", {true, {}}}}, {}},
        {"no gem packs at all", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One catalogue serves all the cases, so the packs of the previous one have to go first.
        catalogue->keys.clear();
        catalogue->rows.clear();
        for (const auto& [key, row] : c.rows) {
            catalogue->keys.push_back(key);
            catalogue->rows[key] = row;
        }
        Open(100, 40);
        ASSERT_TRUE(screen.Shows(kPopup)) << screen.Dump();
        EXPECT_EQ(Offers(), c.offered);
        // Closed before the next case, or the cards of two popups would be on screen together and
        // `Offers` would mix them.
        ASSERT_TRUE(screen.Click(kPopup, "closeButton"));
        RunFor(0.15);
        EXPECT_TRUE(closed.IsCompletedSuccessfully());
    }
    // Turning a pack down is normal and must not log an error.
    EXPECT_EQ(log->Count(hm::core::LogLevel::Error), 0u) << Errors();
}

// The shortfall follows the balance while the popup is open.
TEST_F(NotEnoughGemsTest, TheOffersFollowTheBalance) {
    catalogue->keys = {"gems_small", "gems_large"};
    catalogue->rows = {{"gems_small", Gems(20)}, {"gems_large", Gems(200)}};
    // The shortfall is 100 - 40 = 60, so the pack of 20 is too small and only the one of 200 is
    // offered.
    Open(100, 40);
    EXPECT_EQ(Offers(), (std::vector<std::string>{"gems_large"}));
    // The shortfall drops to 100 - 85 = 15, which the pack of 20 now covers. One frame must be
    // enough, without opening the popup again.
    balance->gems.SetValue(85);
    Frame();
    EXPECT_EQ(Offers(), (std::vector<std::string>{"gems_small", "gems_large"}));
}

TEST_F(NotEnoughGemsTest, ClosingSendsItsClickAndPopsIt) {
    Open(10, 0);
    EXPECT_EQ(Root().RouteNames().back(), "not_enough_gems");
    ASSERT_TRUE(screen.Click(kPopup, "closeButton"));
    RunFor(0.15);
    EXPECT_TRUE(closed.IsCompletedSuccessfully());
    EXPECT_EQ(Root().RouteNames(), (std::vector<std::string>{"home"}));
    // The whole list is compared, so a doubled or misplaced event fails the test as well as a
    // missing one.
    EXPECT_EQ(UiEvents(), (std::vector<std::string>{"navigation not_enough_gems/open", "click not_enough_gems/close",
                                                    "navigation not_enough_gems/close"}));
}

// A purchase started from a card closes the popup once its flow is over, whatever came of it.
TEST_F(NotEnoughGemsTest, APurchaseFromACardClosesThePopupWhenItsFlowEnds) {
    catalogue->keys = {"gems_pile"};
    catalogue->rows = {{"gems_pile", Gems(500)}};
    Open(100, 0);
    // Lets the test decide when and how the purchase ends.
    hm::tasks::CompletionSource<> purchaseFlow;
    Card("gems_pile").OnPurchaseInitiated(purchaseFlow.Task());
    EXPECT_EQ(UiEvents().back(), "click not_enough_gems/initiate_purchase_gems_pile");
    // Much longer than the 0.15 s a close is given elsewhere, so a popup that did not wait for the
    // purchase would be gone by now.
    RunFor(0.5);
    EXPECT_TRUE(screen.Shows(kPopup));  // the purchase is still running
    // A failed purchase must close the popup just as a finished one does.
    purchaseFlow.SetException(std::make_exception_ptr(hm::core::InvalidOperationException("Purchase failed")));
    RunFor(0.15);
    EXPECT_TRUE(closed.IsCompletedSuccessfully());
    EXPECT_FALSE(screen.Shows(kPopup));
    EXPECT_EQ(UiEvents().back(), "navigation not_enough_gems/close");

    // A popup closed before the purchase ended is left alone when it does.
    Open(100, 0);
    hm::tasks::CompletionSource<> later;
    // Called directly instead of through a card, because the test needs the handler's own task to
    // see that it ends.
    hm::tasks::Task<> handled = Popup().HandlePurchaseFlow(later.Task(), "gems_pile");
    ASSERT_TRUE(screen.Click(kPopup, "closeButton"));
    RunFor(0.15);
    // Counted after the click's own close event, so growth from here on can only come from the
    // purchase ending.
    const size_t sent = analytics->sent.size();
    later.SetResult();
    // No frame has run since `SetResult`, so the handler has to finish inside that call.
    EXPECT_TRUE(handled.IsCompletedSuccessfully());
    EXPECT_EQ(analytics->sent.size(), sent);  // no second close
}

TEST_F(NotEnoughGemsTest, AGemPackKeyWithoutAStoreRowIsAnErrorAndShowsNoOffers) {
    // Listed without a row, so `Find` throws while the popup gathers its offers. The popup must
    // log that and stay usable.
    catalogue->keys = {"gems_gone"};
    Open(100, 0);
    EXPECT_TRUE(Offers().empty());
    EXPECT_TRUE(log->ContainsFragment("item of type 'StoreItemDefComponent' with key 'gems_gone' not exists")) << Errors();
    ASSERT_TRUE(screen.Click(kPopup, "closeButton"));  // the popup still closes
}

}  // namespace
}  // namespace BWK::Hollowmere::UI::Code::Widgets
