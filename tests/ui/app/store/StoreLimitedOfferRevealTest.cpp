// The limited offers' reveal: one popup per revealed store row, in order, each shown after the one
// before closed, whether the player closed it or bought from it (however the purchase ended).
#include "ui/app/store/StoreLimitedOfferReveal.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/tasks/CompletionSource.h"
#include "tests/ui/app/flow/FlowFixture.h"
#include "ui/app/navigation/OwnRoute.h"

namespace BWK::Hollowmere::UI::Code::Widgets {
namespace {

constexpr const char* kPopup = Views::StoreLimitedOfferRevealView::kTemplateName;

class StoreLimitedOfferRevealTest : public Testing::FlowFixture {
protected:
    // The popup template is looked up once and captured by value, so every popup state the
    // provider builds refers to the same view.
    void SetUp() override {
        FlowFixture::SetUp();
        const auto view = views.Get(kPopup);
        hm::ui::StateProvider::Register<StoreLimitedOfferRevealFlow>([] { return std::make_unique<StoreLimitedOfferRevealFlowState>(); });
        hm::ui::StateProvider::Register<StoreLimitedOfferRevealWidget>([view] {
            return std::make_unique<StoreLimitedOfferRevealState>(hm::ui::ViewReference::Of<Views::StoreLimitedOfferRevealView>(view));
        });
    }
    // Moves the keys into the flow and keeps the task of the push in `ended`, which tells a
    // running reveal from a finished one. The 0.5 s run is longer than the route's two 0.2 s fades
    // together, so callers see a settled screen.
    void Reveal(std::vector<std::string> keys) {
        ended = Root().Push(OwnFlowFadeRoute<StoreLimitedOfferRevealFlow>({"store_limited_offer_reveal_flow", hm::ui::ModalType::Fullscreen},
                                                                            0.2f, 0.2f, std::move(keys)));
        RunFor(0.5);
    }
    // The store keys of the reveal popups on screen.
    std::vector<std::string> Shown() const {
        // Returns a list rather than a single key, so two popups up at once show as two entries
        // and fail the exact comparisons in the tests.
        std::vector<std::string> keys;
        for (const auto& view : screen.Views())
            if (view.shown && view.templateName == kPopup)
                keys.push_back(dynamic_cast<const StoreLimitedOfferRevealState&>(*view.state).Widget().StoreItemKey);
        return keys;
    }
    // Returns a reference, so having no card is an exception, which gtest reports as a failure.
    // Fetch the card again after the screen has run, since the next popup brings its own.
    const StoreRealPurchaseWidget& Card() const {
        for (const auto& view : screen.Views())
            if (view.shown && view.templateName == "OfferCard") return dynamic_cast<const Testing::OfferCardState&>(*view.state).Widget();
        throw std::runtime_error("no offer card on screen");
    }

    hm::tasks::Task<std::any> ended;
};

TEST_F(StoreLimitedOfferRevealTest, EachRevealedOfferGetsItsPopupInTurnWithTheOffersCard) {
    Reveal({"crypt_bundle", "return_gift", "horde_surge"});
    for (const std::string key : {"crypt_bundle", "return_gift", "horde_surge"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(Shown(), std::vector<std::string>{key});
        EXPECT_EQ(Card().StoreItemKey, key);
        EXPECT_EQ(Card().Placement, "store_limited_offer");
        // Holds for the last key too: the flow may not end while its last popup is still up.
        EXPECT_FALSE(ended.IsCompleted());
        ASSERT_TRUE(screen.Click(kPopup, "closeButton"));
        RunFor(0.5);
    }
    EXPECT_TRUE(Shown().empty());
    EXPECT_TRUE(ended.IsCompleted());
    // The dark backdrop the next test sees during a reveal has to be gone once the flow ends.
    EXPECT_FALSE(ShowsFill(hm::ui::Color::Rgba(0, 0, 0, 0.8f)));
    const std::vector<std::string> events = UiEvents();
    EXPECT_EQ(std::count(events.begin(), events.end(), "navigation store_limited_offer/open"), 3);
    EXPECT_EQ(std::count(events.begin(), events.end(), "navigation store_limited_offer/close"), 3);
}

TEST_F(StoreLimitedOfferRevealTest, BuyingFromAPopupClosesItWhenThePurchaseEndsHoweverItEnded) {
    Reveal({"crypt_bundle", "horde_surge"});
    EXPECT_TRUE(ShowsFill(hm::ui::Color::Rgba(0, 0, 0, 0.8f)));
    // The failed purchase comes first, on crypt_bundle, and must still lead on to horde_surge; the
    // successful one then ends the flow.
    for (const bool bought : {false, true}) {
        SCOPED_TRACE(bought ? "bought" : "cancelled");
        const std::string key = Shown().at(0);
        hm::tasks::CompletionSource<> purchase;
        // The card gets a task the test completes by hand, so the purchase stays pending for as
        // long as the checks need.
        Card().OnPurchaseInitiated(purchase.Task());
        RunFor(0.5);
        EXPECT_EQ(Shown(), std::vector<std::string>{key});  // the purchase flow runs
        if (bought) purchase.TrySetResult();
        else purchase.TrySetException(std::make_exception_ptr(std::runtime_error("the store went away")));
        RunFor(0.5);
        // True for both passes: after crypt_bundle the list is {"horde_surge"}, after horde_surge
        // it is empty.
        EXPECT_NE(Shown(), std::vector<std::string>{key});
        const std::vector<std::string> events = UiEvents();
        EXPECT_NE(std::find(events.begin(), events.end(), "click store_limited_offer/initiate_purchase_" + key), events.end());
    }
    EXPECT_TRUE(Shown().empty());
    EXPECT_TRUE(ended.IsCompleted());
}

TEST_F(StoreLimitedOfferRevealTest, NoKeysEndAtOnce) {
    Reveal({});
    EXPECT_TRUE(Shown().empty());
    EXPECT_TRUE(ended.IsCompleted());
}

}  // namespace
}  // namespace BWK::Hollowmere::UI::Code::Widgets
