// The advert offer flow over a stand-in advert: what each answer of the offer popup raises and
// grants (close, an advert watched, skipped or unavailable, a key spent), and the popup's own
// rules (the key button, the key count, the analytics names).
#include "ui/app/adoffers/AdOfferFlow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/ecs/KeyToEntityDictionary.h"
#include "foundation/ecs/LookupFilter.h"
#include "meta/ad_offers/AdOfferDefComponent.h"
#include "platform/ecs/World.h"
#include "tests/foundation/drops/DropTestKit.h"
#include "tests/meta/economy/GemsKit.h"
#include "tests/ui/app/drops/DropFlowFixture.h"
#include "ui/app/modules/UiViewTemplates.h"
#include "ui/app/widgets/common/PurchaseButtons.h"
#include "ui/features/ad_offers/AdOfferStates.h"
#include "ui/features/ad_offers/AdOfferViews.h"

namespace BWK::Hollowmere::UI::Code {
namespace {

using Brindlewick::Modules::Advertising::AdResult;
using Brindlewick::Modules::Advertising::AdResultPtr;
using ECS::Code::AdOffers::AdOfferDefComponent;
using Velloran::DropSystem::Drop;

// The key under which the offer is registered and opened. It also shows up in the events, the log
// and, in lower case, the analytics names.
constexpr const char* kOffer = "Blood_Bag";
constexpr const char* kPopup = "AdOfferView";
constexpr const char* kWatchStub = "WatchStub";

// The popup's advert button without the advertising module: one button that clicks through.
class WatchStubState final : public hm::ui::ViewState<Widgets::Common::AdButtonWidget> {
public:
    using ViewState::ViewState;
};
// Passes a click on to the OnClick that the popup gave its advert button, so the flow runs as it
// would with the real button. The checks cover a view with no state attached and a widget without
// a callback.
class WatchStubView final : public hm::ui::ViewOf<WatchStubState> {
protected:
    void Awake() override {
        Node("watch", hm::ui::NodeKind::Button).OnClick().Subscribe([this] {
            if (Current() && Current()->Widget().OnClick) Current()->Widget().OnClick();
        });
    }
    void Render(WatchStubState&) override {}
};

// Builds the flow's surroundings from parts the test controls: key and gem counts in global
// variables, a fixed drop, scripted advert results, and subscribers that write raised events into
// a list. A test sets these, calls Open, answers the popup and compares the lists.
class AdOfferFlowTest : public Testing::DropFlowFixture {
protected:
    void SetUp() override {
        DropFlowFixture::SetUp();
        UiViewTemplates::Set(&views);
        // The kit reads the wood keys from the test's own variable, so woodKeys.SetValue changes
        // what the popup and the flow see.
        gems = std::make_unique<ECS::Code::testing::GemsKit>(gemsAmount, abVariant,
                                                             ECS::Code::testing::GemsKit::Others{{"Key_Wood_Chest", &woodKeys}});
        controller.RegisterBuilder(std::make_shared<Velloran::DropSystem::Testing::FixedDropBuilder>());
        hm::ecs::World& world = hm::ecs::World::Default();
        auto rows = std::make_shared<Skerrow::KeyToEntityDictionary>();
        AdOfferDefComponent row{.key = kOffer, .keyHardCurrency = "Key_Wood_Chest", .viewPrefab = kPopup};
        // The row shares this definition with the fixture, so a test can still switch the drop off
        // after the row has moved into the world.
        row.dropDefinition = definition;
        hm::ecs::Entity entity = world.CreateEntity();
        entity.Set(std::move(row));
        // The offer is found by key in two steps: the dictionary leads from the key to the row's
        // entity, and a second entity carries that dictionary as the lookup for this row type.
        rows->Add(kOffer, entity);
        world.CreateEntity().Set(Skerrow::LookupComponent<AdOfferDefComponent>{rows});
        world.Refresh();

        shown.Subscribe([this](const auto& batch) { Record("shown", batch); });
        used.Subscribe([this](const auto& batch) { Record("used", batch); });
        rejected.Subscribe([this](const auto& batch) { Record("rejected", batch); });
        // The setup holds plain pointers to fixture members, so the mounted flow must be gone
        // before they are; TearDown disposes the app first.
        const Widgets::AdOfferFlowState::Setup setup{
            .hardCurrencies = &gems->Model(),
            .adOfferShownEvent = &shown,
            .adOfferUsedEvent = &used,
            .adOfferRejectedEvent = &rejected,
            .showRewarded = [this](std::string placement) -> hm::tasks::Task<AdResultPtr> {
                adverts.push_back(placement);
                // Each advert takes the next scripted result, and one shown beyond the script
                // counts as cancelled. The result is copied out before the erase removes it from
                // the list.
                AdResultPtr next = results.empty() ? AdResult::Canceled("test") : results.front();
                if (!results.empty()) results.erase(results.begin());
                co_return next;
            },
            .dropController = &controller};
        // Captured by copy, since the factory runs when a flow is mounted, long after this local
        // has gone.
        hm::ui::StateProvider::Register<Widgets::AdOfferFlow>([setup] { return std::make_unique<Widgets::AdOfferFlowState>(setup); });
        ECS::Code::Currencies::HardCurrenciesModel* model = &gems->Model();
        hm::ui::StateProvider::Register<Widgets::AdOfferWidget>([model] { return std::make_unique<Widgets::AdOfferState>(*model); });
        const auto stub = hm::ui::ViewTemplate::Parse(
            kWatchStub, R"({"root": {"type": "panel", "name": "stub", "children": [{"type": "button", "name": "watch"}]}})");
        hm::ui::StateProvider::Register<Widgets::Common::AdButtonWidget>(
            [stub] { return std::make_unique<WatchStubState>(hm::ui::ViewReference::Of<WatchStubView>(stub)); });
    }
    void TearDown() override {
        // The app goes first, while the templates, events and models its states point to are still
        // in place.
        app.Dispose();
        UiViewTemplates::Set(nullptr);
        DropFlowFixture::TearDown();
    }
    // Stands in for the game's world update: only the global variables' end of frame is processed,
    // which a change such as woodKeys.SetValue goes through.
    void UpdateWorlds(float) override { Skerrow::Globals::GlobalsUpdater::ProcessFrameEnd(); }

    void Record(const char* what, const std::vector<ECS::Code::AdOffers::AdOfferEventArgs>& batch) {
        for (const auto& args : batch) events.push_back(std::string(what) + " " + args.adOfferKey);
    }
    void Open() {
        Mount(std::make_shared<Widgets::AdOfferFlow>(kOffer, offered), "flow");
        RunFor(0.4);  // the popup's fade in
    }
    // Answers the popup on top: "watch", "useKeyButton" or "closeButton".
    bool Answer(const std::string& button) {
        // The advert button is a view of its own with its own template, so its click is aimed at
        // the stub; the other buttons are nodes of the popup.
        const bool clicked = button == "watch" ? screen.Click(kWatchStub, "watch") : screen.Click(kPopup, button);
        // Time runs even when the click missed; the returned flag tells the test about it.
        RunFor(0.6);  // the fade out, the processing popup, the popup again
        return clicked;
    }

    // These variables stand before gems, which holds on to them, so they are destroyed after it.
    Skerrow::Globals::GlobalVariableString abVariant{{.name = "AbVariant", .customKey = "", .defaultValue = ""}};
    Skerrow::Globals::GlobalVariableInt gemsAmount{{.name = "Gems", .customKey = "", .defaultValue = 0}};
    Skerrow::Globals::GlobalVariableInt woodKeys{{.name = "Key_Wood_Chest", .customKey = "", .defaultValue = 0}};
    std::unique_ptr<ECS::Code::testing::GemsKit> gems;
    ECS::Code::AdOffers::AdOfferShownEvent shown{"AdOfferShownEvent"};
    ECS::Code::AdOffers::AdOfferUsedEvent used{"AdOfferUsedEvent"};
    ECS::Code::AdOffers::AdOfferRejectedEvent rejected{"AdOfferRejectedEvent"};
    std::shared_ptr<Velloran::DropSystem::Testing::FixedDropDefinition> definition =
        Velloran::DropSystem::Testing::Fixed(Drop::Int("hard_currency", "Gems", 15));
    Drop offered = Drop::Int("hard_currency", "Gems", 15);
    // Results still to be given, taken from the front; adverts below collects the placements of
    // those shown.
    std::vector<AdResultPtr> results;
    std::vector<std::string> adverts, events;
};

// One table covers the ways out of the popup. Pressing watch or the key button raises "used" once,
// whatever comes of it, and after that a close no longer raises "rejected". The grant is separate:
// it needs a completed advert or a spent key.
TEST_F(AdOfferFlowTest, EachAnswerRaisesItsEventsAndOnlyAWatchedOrPaidOfferGrants) {
    struct Case {
        const char* name;
        std::vector<std::string> answers;  // in turn, each on the popup then on top
        std::vector<AdResultPtr> adverts;  // the results of the adverts shown, in turn
        int keys;                          // held before
        std::vector<std::string> events;
        bool granted;
        int advertsShown;
        int keysAfter;
    };
    const std::string shownE = std::string("shown ") + kOffer, usedE = std::string("used ") + kOffer,
                      rejectedE = std::string("rejected ") + kOffer;
    // In "skipped, then watched" the first result is Canceled, so the popup returns; the second is
    // Completed and grants. That makes two adverts but one "shown" and one "used". In the key case
    // 2 keys become 1 and no advert runs.
    const std::vector<Case> cases{
        {"closed at first sight", {"closeButton"}, {}, 0, {shownE, rejectedE}, false, 0, 0},
        {"watched to the end", {"watch"}, {AdResult::Completed("net")}, 0, {shownE, usedE}, true, 1, 0},
        {"skipped, then closed", {"watch", "closeButton"}, {AdResult::Canceled("net")}, 0, {shownE, usedE}, false, 1, 0},
        {"skipped, then watched", {"watch", "watch"}, {AdResult::Canceled("net"), AdResult::Completed("net")}, 0, {shownE, usedE}, true, 2, 0},
        {"a key spent", {"useKeyButton"}, {}, 2, {shownE, usedE}, true, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases run in one fixture, so what the previous one recorded is cleared and the keys
        // are set afresh.
        credited.clear();
        adverts.clear();
        events.clear();
        results = c.adverts;
        woodKeys.SetValue(c.keys);
        Open();
        for (const std::string& answer : c.answers) ASSERT_TRUE(Answer(answer)) << answer;
        // Gives a grant and the end of the flow time to finish before anything is compared.
        RunFor(0.5);
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(Credited(), c.granted ? std::vector<std::string>{"Gems ad_offer"} : std::vector<std::string>{});
        if (c.granted) {
            EXPECT_EQ(credited.front().sourceKey, std::optional<std::string>(kOffer));
        }
        EXPECT_EQ(static_cast<int>(adverts.size()), c.advertsShown);
        EXPECT_EQ(woodKeys.Value(), c.keysAfter);
        EXPECT_EQ(ShownCount(kPopup), 0u) << "the flow has ended";
    }
    // The log is not cleared between cases, so one check after the loop is enough to find the line
    // from the skipped adverts.
    EXPECT_TRUE(log->ContainsFragment("Advert offer 'Blood_Bag' not granted: Canceled(net)")) << "a skipped advert says why";
}

TEST_F(AdOfferFlowTest, AnUnavailableAdvertSaysSoAndOffersThePopupAgain) {
    // Unlike a skipped advert, an unavailable one puts an alert in between, and the popup comes
    // back once that is confirmed.
    results = {AdResult::NotAvailable("no fill")};
    Open();
    ASSERT_TRUE(Answer("watch"));
    EXPECT_EQ(ShownCount("AlertView"), 1u);
    ASSERT_TRUE(screen.Click("AlertView", "okButton"));
    RunFor(0.6);
    EXPECT_EQ(ShownCount(kPopup), 1u) << "the offer again";
    ASSERT_TRUE(Answer("closeButton"));
    EXPECT_TRUE(Credited().empty());
    // The press on watch already counted as use, so the close that follows adds no "rejected".
    EXPECT_EQ(events, (std::vector<std::string>{std::string("shown ") + kOffer, std::string("used ") + kOffer}));
}

TEST_F(AdOfferFlowTest, AnOfferWithoutADropShowsNothing) {
    // Set before Open, because the flow looks for its drop when it starts and ends there without
    // one, raising no event.
    definition->available = false;
    Open();
    EXPECT_EQ(ShownCount(kPopup), 0u);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(log->ContainsFragment("No drop for Blood_Bag"));
}

TEST_F(AdOfferFlowTest, ThePopupCountsTheKeysAndNamesItsEventsAfterTheOffer) {
    // 99999 is the last count written as a number; from 100000 an infinity sign at double size
    // takes its place.
    EXPECT_EQ(Views::AdOfferView::KeyText(99999), "99999");
    EXPECT_EQ(Views::AdOfferView::KeyText(100000), "<size=200%>∞</size>");
    // The offer's key is put in lower case between "offer_" and the suffix, so "Blood_Bag" with
    // "_show" becomes the "offer_blood_bag_show" expected below.
    EXPECT_EQ(Widgets::AdOfferEventName("AbC", "_icon"), "offer_abc_icon");

    Open();
    const auto interactable = [this] {
        // Looks the popup up anew on each call, so the answer follows the latest frame. A missing
        // popup or button counts as not interactable.
        const std::optional<hm::ui::RecordedView> popup = screen.FindView(kPopup);
        return popup && popup->Node("useKeyButton") && popup->Node("useKeyButton")->interactable;
    };
    EXPECT_FALSE(interactable()) << "no key, no key button";
    woodKeys.SetValue(1);
    // The new count reaches the button only through frames, so the check has to wait for them.
    Frames(2);
    EXPECT_TRUE(interactable());
    ASSERT_TRUE(Answer("closeButton"));
    const std::vector<std::string> names = EventNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "offer_blood_bag_show"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "offer_blood_bag_skip"), names.end());
}

}  // namespace
}  // namespace BWK::Hollowmere::UI::Code
