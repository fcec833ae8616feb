// The store overlay: which rows it lists under which headers in which order, the reward preview,
// the amount and countdown texts, and the gems section scrolled to on the game's templates.
#include "ui/features/store/StoreStates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ecs/KeyToEntityDictionary.h"
#include "foundation/ecs/LookupFilter.h"
#include "meta/economy/IConstructionRanks.h"
#include "meta/economy/store/StoreLimitedOffers.h"
#include "platform/core/Clock.h"
#include "platform/ecs/World.h"
#include "platform/engine/prefs/Preferences.h"
#include "platform/ui/layout/Grid.h"
#include "tests/meta/economy/EconomyTestKit.h"
#include "tests/meta/economy/store/StoreRowKit.h"
#include "tests/ui/app/flow/FlowFixture.h"
#include "ui/app/drops/CardWidget.h"
#include "ui/app/modules/UiViewTemplates.h"
#include "ui/features/cards/RewardCardWidgets.h"
#include "ui/features/champion/MegaKnightWidgets.h"
#include "ui/features/store/StoreViews.h"

namespace BWK::Hollowmere::UI::Code {
namespace {

using ECS::Code::CurrenciesStore::CurrenciesStoreItemDefComponent;
using ECS::Code::Store::StoreCategoryDefComponent;
using ECS::Code::Store::StoreItemDefComponent;
using ECS::Code::testing::SavedOf;
using hm::core::DateTime;
using Velloran::DropSystem::Drop;
using Widgets::StoreState;
using Kind = StoreState::Entry::Kind;

// Puts table rows into the default world: one entity per row, plus one more entity that carries
// the key-to-entity lookup for this row type. Call it once per type and world, with all the rows
// together, because each call adds a lookup of its own.
template <class TRow>
void Publish(std::vector<TRow> rows) {
    hm::ecs::World& world = hm::ecs::World::Default();
    auto lookup = std::make_shared<Skerrow::KeyToEntityDictionary>();
    for (TRow& row : rows) {
        hm::ecs::Entity entity = world.CreateEntity();
        // The key is read before the row is moved into the entity on the next line; the other way
        // round it would be read from a moved-from row.
        lookup->Add(row.key, entity);
        entity.Set(std::move(row));
    }
    // Created even for an empty list, so a test can publish a table that exists but has no rows.
    world.CreateEntity().Set(Skerrow::LookupComponent<TRow>{lookup});
    world.Refresh();  // as the systems groups would between frames
}

// An enabled or withdrawn offer for the given category. The saved variables are attached by
// WithSavedVariables before the enabled flag is written through its pointer.
StoreItemDefComponent Offer(std::string key, std::string category, bool enabled = true) {
    StoreItemDefComponent row = ECS::Code::testing::WithSavedVariables({.key = key, .category = std::move(category),
                                                                         .viewPrefab = "StoreOfferView",
                                                                         .purchasedViewPrefab = "StoreOfferOwnedView", .viewStyle = "free"});
    row.currentEnabled->SetValue(enabled);
    return row;
}

CurrenciesStoreItemDefComponent ShopItem(std::string key, std::string category, bool enabled = true) {
    CurrenciesStoreItemDefComponent row{.key = key, .category = std::move(category), .viewPrefab = "CurrenciesStoreItemView"};
    // The saved names contain the row's key, so items with different keys do not share their flags
    // and times. This is also why key is copied into the row above and not moved.
    const std::string at = "CurrenciesStore." + key + ".";
    row.currentEnabled = SavedOf<Skerrow::SavedVariableBool>(at + "currentEnabled");
    row.currentEnabled->SetValue(enabled);
    row.nextFreeTime = SavedOf<Skerrow::SavedVariableDateTime>(at + "nextFreeTime");
    row.nextVideoTime = SavedOf<Skerrow::SavedVariableDateTime>(at + "nextVideoTime");
    row.notify = SavedOf<Skerrow::SavedVariableBool>(at + "notify");
    return row;
}

// Together with the view below, this stands in for the shop item's card: it takes the place of the
// real state for the purchase widget and draws nothing, so the screen test needs none of the
// card's own services.
class ShopItemStubState final : public hm::ui::ViewState<Widgets::CurrenciesStorePurchaseWidget> {
public:
    using ViewState::ViewState;
};

class ShopItemStubView final : public hm::ui::ViewOf<ShopItemStubState> {
protected:
    void Render(ShopItemStubState&) override {}
};

// A full hour on one fixed day. The listing tests take At(10) as the present, which makes At(9)
// past and At(11) still to come.
DateTime At(int hour) { return DateTime::FromParts(2026, 3, 1, hour, 0, 0, 0, hm::core::DateTimeKind::Local); }

class StoreScreenTest : public Testing::FlowFixture {
protected:
    // The template registry holds a bare pointer to the fixture's library, so it is cleared after
    // the screen's lifetime has ended and before the base fixture is torn down.
    void TearDown() override {
        app.Dispose();
        UiViewTemplates::Set(nullptr);
        FlowFixture::TearDown();
    }
    // The categories Offers 1, Gems 0, Chests 2, Currencies 2 (equal to Chests).
    static void Categories() {
        Publish<StoreCategoryDefComponent>({{.key = "Offers", .index = 1, .viewPrefab = "StoreHeaderView", .viewStyle = "Offers"},
                                            {.key = "Gems", .index = 0, .viewPrefab = "StoreHeaderView", .viewStyle = "Gems"},
                                            {.key = "Chests", .index = 2, .viewPrefab = "StoreHeaderView", .viewStyle = "Chests"},
                                            {.key = "Currencies", .index = 2, .viewPrefab = "StoreHeaderView", .viewStyle = "Currencies"}});
    }
};

TEST_F(StoreScreenTest, ListsVisibleRowsUnderOneHeaderPerCategoryInIndexOrder) {
    Categories();
    StoreItemDefComponent neverRevealed = Offer("limited_new", "Offers"), revealPassed = Offer("limited_old", "Offers"),
                          revealRunning = Offer("limited_now", "Offers"), owned = Offer("pass", "Offers", false);
    // All three offers wait for a reveal, but only two get an expiry time below: 9 has passed at
    // the listing time of 10, and 11 has not. The third keeps its initial value and counts as not
    // revealed.
    for (StoreItemDefComponent* row : {&neverRevealed, &revealPassed, &revealRunning}) row->revealRequired = true;
    revealPassed.revealExpirationTime->SetValue(At(9));
    revealRunning.revealExpirationTime->SetValue(At(11));
    // This offer is disabled as well as purchased; the purchase alone keeps it in the list.
    owned.currentPurchased.SetValue(true);
    Publish<StoreItemDefComponent>({Offer("starter", "Offers"), neverRevealed, revealPassed, revealRunning, owned,
                                    Offer("gems_pile", "Gems"), Offer("withdrawn", "Gems", false), Offer("chest_deal", "Chests")});
    // Currencies appears before Chests among the shop's items, and keeps that place at an equal index.
    Publish<CurrenciesStoreItemDefComponent>({ShopItem("keys", "Currencies"), ShopItem("chest_free", "Chests"),
                                              ShopItem("handful", "Gems"), ShopItem("off", "Gems", false)});

    // Within a category the offers come before the shop's items, each group in the order it was
    // published. Gems has index 0 and leads, although Offers was published first. The rows
    // withdrawn, off, limited_new and limited_old are absent, and at the shared index 2 Chests
    // stands ahead of Currencies.
    const std::vector<StoreState::Entry> expected{
        {Kind::Header, "Gems"},   {Kind::Offer, "gems_pile"},         {Kind::CurrenciesItem, "handful"},
        {Kind::Header, "Offers"}, {Kind::Offer, "starter"},           {Kind::Offer, "limited_now"}, {Kind::Offer, "pass"},
        {Kind::Header, "Chests"}, {Kind::Offer, "chest_deal"},        {Kind::CurrenciesItem, "chest_free"},
        {Kind::Header, "Currencies"}, {Kind::CurrenciesItem, "keys"}};
    EXPECT_EQ(StoreState::ListEntries(At(10)), expected);
}

TEST_F(StoreScreenTest, NothingToSellListsNothingAndAMissingCategoryFails) {
    // The categories exist, but their only rows are disabled, so not even a header may appear.
    Categories();
    Publish<StoreItemDefComponent>({Offer("withdrawn", "Gems", false)});
    Publish<CurrenciesStoreItemDefComponent>({ShopItem("off", "Gems", false)});
    EXPECT_TRUE(StoreState::ListEntries(At(10)).empty());

    // Starts from an empty world, since publishing again into the old one would leave two lookups
    // for each row type.
    hm::ecs::World::ResetDefault();
    Categories();
    // The offer is enabled and therefore needs its header, but no category has the key Nowhere.
    // The listing has to fail here and not drop the offer silently.
    Publish<StoreItemDefComponent>({Offer("stray", "Nowhere")});
    Publish<CurrenciesStoreItemDefComponent>({});
    EXPECT_THROW((void)StoreState::ListEntries(At(10)), hm::core::InvalidOperationException);
}

TEST_F(StoreScreenTest, ALimitedOfferIsListedFromItsRevealUntilItsMinutesRunOut) {
    // Reports rank 0 for any building, which is all the offers system needs from this dependency
    // here.
    struct NoBuildings final : ECS::Code::Currencies::IConstructionRanks {
        std::int32_t ConstructionRank(std::string_view) const override { return 0; }
    } ranks;
    // Time stands still during this test, so the reveal and the later reading of the present use
    // the same instant.
    hm::core::ManualClock clock;
    clock.SetUtc(hm::core::SystemTime{std::chrono::seconds(1772359200)});
    hm::core::Clocks::SetDate(&clock);
    // Clocks keeps a pointer to the local clock. This guard is declared after the clock and so is
    // destroyed before it, which takes the pointer back even when the test leaves early.
    struct Restore {
        ~Restore() { hm::core::Clocks::SetDate(nullptr); }
    } restore;
    Categories();
    StoreItemDefComponent deal = Offer("deal", "Offers");
    // Without this flag the offer would be listed from the start, like starter beside it.
    deal.revealRequired = true;
    Publish<StoreItemDefComponent>({Offer("starter", "Offers"), deal});
    Publish<CurrenciesStoreItemDefComponent>({});
    // The limited offer points at the store row through storeItemKey; its own key, Deal, differs
    // from the row's key, deal. The 90 minutes are the span probed below.
    ECS::Code::Store::StoreLimitedOfferDefComponent offer{.key = "Deal", .enabled = true, .storeItemKey = "deal", .revealMinutes = 90};
    offer.shown = SavedOf<Skerrow::SavedVariableBool>("StoreLimitedOffers.Deal.shown");
    Publish<ECS::Code::Store::StoreLimitedOfferDefComponent>({offer});
    Skerrow::Globals::GlobalVariableInt level{{.name = "LocationIndex", .customKey = "", .defaultValue = 0}};
    hm::engine::Preferences devicePrefs{hm::engine::Preferences::kInMemory};
    auto system = hm::ecs::World::Default().AddSystemsGroup(0).Add<ECS::Code::Store::StoreLimitedOffersSystem>(
        ECS::Code::Store::StoreLimitedOffersSystem::Setup{.currentLevel = &level, .constructions = &ranks, .prefs = &devicePrefs});
    // One update with the system in place comes before any reveal. The first check below shows
    // that this alone does not list the offer.
    hm::ecs::World::Default().Update(1.0f / 60.0f);

    const DateTime now = DateTime::Now();
    // Asks for the list as it would be some minutes after the reveal. Only the time handed to
    // ListEntries moves; the clock itself stays put.
    const auto listedAt = [&](int minutes) {
        const std::vector<StoreState::Entry> entries = StoreState::ListEntries(DateTime(now.Ticks() + minutes * DateTime::TicksPerMinute, now.Kind()));
        return std::find(entries.begin(), entries.end(), StoreState::Entry{Kind::Offer, "deal"}) != entries.end();
    };
    EXPECT_FALSE(listedAt(0));
    // The call reveals the offer and returns the keys of the store rows it revealed, not those of
    // the limited offers.
    EXPECT_EQ(system->RevealStoreItems(), std::vector<std::string>{"deal"});
    EXPECT_TRUE(listedAt(0));
    // The limit is inclusive: at exactly 90 minutes the offer is still there, and one minute later
    // it is gone.
    EXPECT_TRUE(listedAt(90));
    EXPECT_FALSE(listedAt(91));
    // Nothing brings it back.
    EXPECT_TRUE(system->RevealStoreItems().empty());
    // The second call returned no keys, and this confirms that it did not extend the expiry
    // either.
    EXPECT_FALSE(listedAt(91));
}

TEST_F(StoreScreenTest, ThePreviewShowsPlainDropsFirstThenNestedCardsWithChampionsCountedPerRank) {
    // The number after the dollar sign is the champion card's rank. Helm, Sword and Boots have
    // rank 2 and Ring has rank 1, which gives the two counts expected at the end.
    const Drop chest = Drop::LootBox("chest", "Wood_Chest",
                                     std::vector<Drop>{Drop::Int("mega_knight_card", "Helm$2", 1), Drop::Int("zombie_card", "Zombie", 3),
                                                       Drop::Int("mega_knight_card", "Sword$2", 1), Drop::Int("mega_knight_card", "Ring$1", 1),
                                                       Drop::Int("currency", "Blood", 40), Drop::Int("mega_knight_card", "Boots$2", 1)});
    const Drop list = Drop::LootBox("list", "list", std::vector<Drop>{Drop::Int("zombie_card", "Runner", 2)});
    // The top level mixes two boxes with two plain drops, so the result shows whether plain drops
    // are moved ahead of the boxes' contents.
    const auto tiles = Widgets::StoreRealPurchaseState::BuildDropsPreview(
        {chest, Drop::Int("hard_currency", "Gems", 100), list, Drop::Int("zombie_card", "Brute", 1)});
    // Each tile as "<kind> <what it shows>": the reward card of a drop, the zombie-card store tile,
    // the champion's store card for a rank.
    std::vector<std::string> shown;
    // Turns the tiles into text so that kind, content and order are compared in one go. A tile of
    // any other type becomes an entry of its own and fails the comparison instead of being passed
    // over.
    for (const auto& tile : tiles) {
        if (const auto* card = dynamic_cast<const Widgets::CardWidget*>(tile.get()))
            shown.push_back("card " + card->Drop.ItemKey() + " " + card->Drop.GetStringAmount());
        else if (const auto* zombie = dynamic_cast<const Widgets::ZombieStoreCardWidget*>(tile.get()))
            shown.push_back("zombie " + zombie->ZombieCardKey + " " + std::to_string(zombie->Amount));
        else if (const auto* champion = dynamic_cast<const Widgets::MegaKnightStoreCardWidget*>(tile.get()))
            shown.push_back("champion rank " + std::to_string(champion->CardRank) + " x" + std::to_string(champion->Count));
        else
            shown.push_back("unknown tile");
    }
    // A zombie card at the top level, Brute, gets the ordinary reward card, while those inside
    // boxes get the store tile. Champion cards are held back until both boxes have been unpacked,
    // so rank 2 x3 follows Runner from the second box.
    EXPECT_EQ(shown, (std::vector<std::string>{"card Gems 100", "card Brute 1", "zombie Zombie 3", "card Blood 40", "zombie Runner 2",
                                               "champion rank 2 x3", "champion rank 1 x1"}));
}

TEST_F(StoreScreenTest, AmountsGetAThinSpaceBeforeTheirThousandsAndCountdownsSplitTheSpan) {
    // Only the last three digits are split off, so 1234567 gets one space and not two. A text of
    // three digits, or one already shortened such as 2.5K, stays as it is.
    const std::vector<std::pair<std::string, std::string>> amounts{
        {"1500", "1<space=7>500"}, {"12345", "12<space=7>345"}, {"150", "150"}, {"2.5K", "2.5K"}, {"1234567", "1234<space=7>567"}};
    for (const auto& [text, shown] : amounts) EXPECT_EQ(Views::StoreRealPurchaseView::NicifyAmount(text), shown) << text;

    const DateTime now = At(10);
    // 24 + 23 hours are 47 hours, which must split into 1 day and 23 hours, with 5 minutes and 9
    // seconds left over.
    const DateTime end(now.Ticks() + ((24 + 23) * 3600LL + 5 * 60 + 9) * DateTime::TicksPerSecond, now.Kind());
    const Views::Countdown left = Views::Countdown::Between(now, end);
    EXPECT_EQ((std::vector<std::int64_t>{left.days, left.hours, left.minutes, left.seconds}), (std::vector<std::int64_t>{1, 23, 5, 9}));
    // With the end before the start the span is negative, and every part must be zero instead of
    // below it.
    const Views::Countdown over = Views::Countdown::Between(end, now);
    EXPECT_EQ((std::vector<std::int64_t>{over.days, over.hours, over.minutes, over.seconds}), (std::vector<std::int64_t>{0, 0, 0, 0}));
}

// The screen on the game's templates, with stand-in cards (the fixture's offer card, an empty
// currency card): the headers keyed for scrolling, the gems section brought to the top.
TEST_F(StoreScreenTest, TheGemsHeaderCanBeScrolledToTheTop) {
    Categories();
    std::vector<StoreItemDefComponent> offers;
    // Eight offers are there for their height: the list has to be taller than the screen, or there
    // would be nothing to scroll.
    for (int i = 0; i < 8; ++i) offers.push_back(Offer("offer_" + std::to_string(i), "Offers"));
    offers.push_back(Offer("gems_pile", "Gems"));
    offers.push_back(Offer("gems_sack", "Gems"));
    Publish<StoreItemDefComponent>(std::move(offers));
    // One item is enough to give the Currencies category a header, whose key is checked further
    // down.
    Publish<CurrenciesStoreItemDefComponent>({ShopItem("keys", "Currencies")});
    // Gems after the offers, so that it starts below the top.
    for (hm::ecs::Entity entity : hm::ecs::World::Default().With<StoreCategoryDefComponent>().Build())
        if (entity.Get<StoreCategoryDefComponent>().key == "Gems") entity.Get<StoreCategoryDefComponent>().index = 5;

    // Has to be set before the first frame, because the header factory below looks its template up
    // by name when it runs.
    UiViewTemplates::Set(&views);
    // The fixed size makes the empty card take up room in the grid like a real one.
    const auto empty = hm::ui::ViewTemplate::Parse("ShopItemStub", R"({"root": {"type": "panel", "name": "shopItem", "size": [300, 300]}})");
    // The template is captured by value, so the factory keeps its own handle on it for as long as
    // it is registered.
    hm::ui::StateProvider::Register<Widgets::CurrenciesStorePurchaseWidget>(
        [empty] { return std::make_unique<ShopItemStubState>(hm::ui::ViewReference::Of<ShopItemStubView>(empty)); });
    Widgets::StoreScreenServices services;
    services.headerView = [](const std::string& name) {
        return hm::ui::ViewReference::Of<Views::StoreHeaderView>(UiViewTemplates::Get(name));
    };
    hm::ui::StateProvider::Register<Widgets::StoreHeaderWidget>([services] { return std::make_unique<Widgets::StoreHeaderState>(services); });
    const auto storeView = hm::ui::ViewReference::Of<Views::StoreView>(views.Get(Views::StoreView::kTemplateName));
    StoreState* store = nullptr;
    // The factory hands ownership of the state to its caller and keeps a bare pointer for the
    // test. That pointer may be used only while the screen is open.
    hm::ui::StateProvider::Register<Widgets::StoreWidget>([storeView, &store] {
        auto state = std::make_unique<StoreState>(storeView);
        store = state.get();
        return state;
    });
    bool closed = false;
    auto widget = std::make_shared<Widgets::StoreWidget>();
    widget->OnClose = [&closed] { closed = true; };
    // The result of the push is dropped, since the test drives the frames itself and does not wait
    // for the route to finish.
    Root().Push(hm::ui::PlainRoute({"store"}, [widget](hm::ui::BuildContext&) { return widget; })).Forget();
    // Building and layout alternate over several frames, so the header keys and the scroll range
    // are in place before they are read.
    for (int i = 0; i < 3; ++i) {
        Frame();
        (void)screen.Views();  // lays the screen out
    }
    ASSERT_NE(store, nullptr);
    // A key has a current state only while its widget is built, so this check and the next one
    // prove that both headers are on the screen.
    ASSERT_NE(store->GemsHeaderKey().CurrentState(), nullptr) << "the gems header is keyed";
    ASSERT_NE(store->CurrenciesKey().CurrentState(), nullptr);
    hm::ui::ScrollGridState* grid = store->ScrollGridKey().CurrentState();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->ScrollOffset(), 0);
    // Checked before scrolling, because with a range of zero the offset could not move and the
    // later check would say nothing about the key.
    ASSERT_GT(grid->MaxScrollOffset(), 0) << "the offers fill more than the screen";
    // The 0.0f asks for the header at the top edge. The call reports whether it could scroll to
    // the key, and the frame and layout that follow let the new offset settle before it is read.
    ASSERT_TRUE(grid->ScrollTo(store->GemsHeaderKey(), 0.0f));
    Frame();
    (void)screen.Views();
    EXPECT_GT(grid->ScrollOffset(), 0);
    EXPECT_EQ(UiEvents().front(), "navigation store/open");

    // The click goes through the template's own button node, so this covers the path from the view
    // to the widget's OnClose callback.
    ASSERT_TRUE(screen.Click(Views::StoreView::kTemplateName, "closeButton"));
    EXPECT_TRUE(closed);
}

}  // namespace
}  // namespace BWK::Hollowmere::UI::Code
