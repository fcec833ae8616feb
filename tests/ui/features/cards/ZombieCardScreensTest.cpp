// The zombie card screens on the game's templates, over card and unit models made in code: the
// collection's groups and orders, the deck's slots, badges and waiting mode, the tiles, the info
// popup and the rank-up window, and the chest reveal's card preview.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/tasks/Scheduler.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/backends/RecordingBackend.h"
#include "platform/ui/core/StateProvider.h"
#include "platform/ui/core/UiRuntime.h"
#include "platform/ui/core/ViewPanel.h"
#include "platform/ui/layout/Layouts.h"
#include "platform/ui/navigation/Navigator.h"
#include "platform/ui/views/TemplateLibrary.h"
#include "tests/meta/progression/CardTestKit.h"
#include "ui/app/navigation/OwnRoute.h"
#include "ui/features/cards/ZombieCardInfoStates.h"
#include "ui/features/cards/ZombieCardRegistration.h"
#include "ui/features/cards/ZombieCardTileStates.h"
#include "ui/features/cards/ZombieCollectionStates.h"
#include "ui/features/chests/ChestRevealRegistration.h"
#include "ui/features/chests/ChestRevealStates.h"
#include "ui/features/chests/ChestRevealViews.h"
#include "ui/features/parameters/BoostParameterViews.h"

namespace BWK::Hollowmere::UI::Code::Widgets {
namespace {

using ECS::Code::testing::CardRow;
using ECS::Code::testing::Floats;
using ECS::Code::ZombieCollection::ZombieCardDef;
using ECS::Code::ZombieCollection::ZombieCardModel;
using ECS::Code::ZombieCollection::ZombieCardRarity;
using ECS::Code::ZombieCollection::ZombieCollectionCardsSortMode;

constexpr float kCardFrame = 1.0f / 60.0f;  // seconds
// Twelve frames of 1/60 s make 0.2 s, twice the length of the fade.
constexpr int kSettleFrames = 12;           // past a popup's 0.1 s fade

// Above the navigator, as the root flow is in the game: opens the rank-up window on it.
class CardsHost final : public hm::ui::StatefulWidget {
public:
    // Defined below the state class, because creating the state needs its complete type.
    std::unique_ptr<hm::ui::State> CreateState() override;
};

// The state is both the root of the widget tree and the host that opens the rank-up window.
// Widgets under the navigator can reach it by an ancestor lookup, which one of the tests does
// directly.
class CardsHostState final : public hm::ui::StateOf<CardsHost>, public IZombieCardUpgradeHost {
public:
    hm::ui::WidgetPtr Build(hm::ui::BuildContext&) override {
        // The global key ties this navigator to the member below, which is how the host reaches
        // the navigator's state from above it.
        return hm::ui::Keyed<hm::ui::Navigator>(
            navigator, hm::ui::Navigator::Setup{.initialRoute = "home",
                                                .routes = {{"home", [] {
                                                                return hm::ui::PlainRoute({"home"}, [](hm::ui::BuildContext&) {
                                                                    return std::make_shared<ZombieCollectionWidget>();
                                                                });
                                                            }}}});
    }
    // Pushes the window as a route over whatever is shown, so an open info popup stays underneath.
    // The result of the push is not awaited. The window gets a handle to its own route and closes
    // that one when it completes.
    void ShowZombieCardUpgrade() override {
        navigator.CurrentState()
            ->Push(WithOwnRoute([](const OwnRoutePtr& own) {
                // The handle is captured by value, so it stays valid for as long as the builder is
                // kept, after this function has returned.
                return hm::ui::PlainRoute({"zombie_card_upgrade"}, [own](hm::ui::BuildContext&) -> hm::ui::WidgetPtr {
                    auto window = std::make_shared<ZombieCardUpgradeWindowWidget>();
                    window->OnComplete = PopOwn(own);
                    return window;
                });
            }))
            .Forget();
    }
    hm::ui::GlobalKey<hm::ui::NavigatorState> navigator{"cards"};
};

std::unique_ptr<hm::ui::State> CardsHost::CreateState() { return std::make_unique<CardsHostState>(); }

// A test calls Start with its card rows, changes models or clicks, runs frames, and then reads the
// recorded screen. Nothing reaches the screen between frames, so a check straight after a model
// change would see the old state.
class ZombieCardScreens : public ECS::Code::testing::CardTest {
protected:
    void SetUp() override {
        CardTest::SetUp();
        // The state registry, the default tween runner and the scheduler are shared by the whole
        // process. Resetting them here keeps registrations and running work of an earlier test out
        // of this one.
        hm::ui::StateProvider::Reset();
        hm::tween::TweenRunner::Default().ResetForTests();
        hm::tasks::Scheduler::ResetForTests();
    }
    void TearDown() override {
        // Ends the lifetime the app was started with. The frame after it lets work left by the
        // disposal run while the registry and the scheduler still hold their content; the resets
        // come after that, and the base fixture goes last.
        app.Dispose();
        Frame();
        hm::ui::StateProvider::Reset();
        hm::tween::TweenRunner::Default().ResetForTests();
        hm::tasks::Scheduler::ResetForTests();
        CardTest::TearDown();
    }

    // The cards of `rows`, a zombie for each, the screens registered and the collection shown.
    void Start(std::vector<ZombieCardDef> rows, bool mount = true) {
        // The units are built from the rows first, since the rows are moved into the card model
        // afterwards.
        std::vector<ECS::Code::Units::UnitDef> units;
        for (const ZombieCardDef& row : rows) {
            ECS::Code::Units::UnitDef unit;
            unit.key = row.key;
            unit.category = "zombie";
            // The rank-up test counts on this health: its row is expected to go from 100 to 110.
            unit.baseHealth = 100;
            unit.baseDamage = 10;
            units.push_back(unit);
        }
        units_ = &BuildUnits(std::move(units));
        cards = &BuildCards(std::move(rows));
        // Registration takes pointers to both models, so it has to follow their creation, and it
        // has to precede RunApp, which builds widgets that need the registered states.
        RegisterZombieCardScreens({.zombieCards = cards,
                                   .units = units_,
                                   .zombieCollectionView = views.Get("ZombieCollectionView"),
                                   .zombieCardRevealedView = views.Get("ZombieCollectionCardRevealedView"),
                                   .zombieCardLockedView = views.Get("ZombieCollectionCardLockedView"),
                                   .zombieCardView = views.Get("ZombieCardView"),
                                   .locationZombieCardView = views.Get("LocationZombieCardView"),
                                   .zombieStoreCardView = views.Get("ZombieStoreCardView"),
                                   .zombieDeckView = views.Get("ZombieCollectionDeckView"),
                                   .zombieCardInfoView = views.Get("ZombieCollectionCardInfoView"),
                                   .zombieCardRevealedHeaderView = views.Get("ZombieCollectionRevealedHeaderView"),
                                   .zombieCardLockedHeaderView = views.Get("ZombieCollectionLockedHeaderView"),
                                   .zombieCardUpgradeWindowView = views.Get("ZombieCardUpgradeWindowView"),
                                   .zombieCardUpgradeView = views.Get("ZombieCollectionCardUpgradeView"),
                                   .zombieDeckEffectView = views.Get("ZombieDeckEffectView")});
        Views::RegisterBoostParameterRows(views.Get("BoostParameterView"), views.Get("UpgradeBoostParameterView"));
        // Tests that only use the models, or that run another widget as the root, stop here and
        // get no frames.
        if (!mount) return;
        ui.Panel().RunApp(std::make_shared<CardsHost>(), app.Lifetime());
        Frame();
        Frame();
    }
    // Advances the clock by one step and runs one turn of the program. Tasks and tweens go first,
    // so what they change is already there when the UI does its frame. Scaled and unscaled time
    // move alike; no test here slows time down.
    void Frame() {
        time.frameCount += 1;
        time.deltaTime = time.unscaledDeltaTime = kCardFrame;
        time.time += kCardFrame;
        time.unscaledTime += kCardFrame;
        hm::tasks::Scheduler::Update(time);
        hm::tween::TweenRunner::Default().Update(kCardFrame, kCardFrame);
        ui.Frame(kCardFrame);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }

    // The recorded view hands out its state as const, while the callers want the live object,
    // hence the const_cast. The pointer cast is not checked: it relies on the template being
    // served by this state type.
    ZombieCollectionState& Collection() const {
        return *dynamic_cast<ZombieCollectionState*>(const_cast<hm::ui::State*>(View("ZombieCollectionView").state));
    }
    // Throws instead of returning an empty value, and puts a dump of the screen in the message, so
    // a failure tells what was shown instead.
    hm::ui::RecordedView View(const char* templateName) const {
        const std::optional<hm::ui::RecordedView> view = screen.FindView(templateName);
        if (!view) throw std::runtime_error(std::string("no ") + templateName + " shown\n" + screen.Dump());
        return *view;
    }
    // The view is copied into a member so that the returned reference outlives the call. The next
    // call, also one made through Shown, overwrites that copy, so a node must not be held across
    // two calls.
    const hm::ui::RecordedNode& Node(const char* templateName, const char* node) const {
        recorded_ = View(templateName);
        if (!recorded_->Node(node)) throw std::runtime_error(std::string("no node ") + node + " in " + templateName);
        return *recorded_->Node(node);
    }
    // Tells whether an existing node is visible. A missing view or node throws and does not count
    // as hidden, so an expected false cannot pass because of a misspelt name.
    bool Shown(const char* templateName, const char* node) const { return Node(templateName, node).shown; }

    // The shown view of `templateName` whose state serves the card `key`.
    template <class TState>
    hm::ui::RecordedView TileOf(const char* templateName, const std::string& key, bool interactable = true) const {
        // Many tiles share one template, so the card key picks the tile. The interactable flag
        // then separates the tile of the collection or deck from the preview inside the info
        // popup, which may show the same card at the same time.
        for (const hm::ui::RecordedView& view : screen.Views()) {
            // Gives null for a view served by another state type; the condition below tests for
            // that before it asks for the key.
            const auto* state = dynamic_cast<const TState*>(view.state);
            if (view.shown && view.templateName == templateName && state && state->ZombieKey() == key &&
                state->Widget().Interactable == interactable)
                return view;
        }
        throw std::runtime_error("no " + std::string(templateName) + " of " + key + "\n" + screen.Dump());
    }
    hm::ui::RecordedView RevealedTile(const std::string& key, bool interactable = true) const {
        return TileOf<ZombieCollectionCardRevealedState>("ZombieCollectionCardRevealedView", key, interactable);
    }
    void ClickTile(const std::string& key, const char* node) {
        // The click is aimed at the view of this one state, as a template name alone would fit
        // several tiles. A failed ASSERT leaves only this helper, and the test itself goes on.
        ASSERT_TRUE(screen.ClickInView(RevealedTile(key).state, node)) << key << " " << node << "\n" << screen.Dump();
        Frames(kSettleFrames);
    }
    void Click(const char* templateName, const char* node) {
        ASSERT_TRUE(screen.Click(templateName, node)) << templateName << " " << node << "\n" << screen.Dump();
        Frames(kSettleFrames);
    }
    // The grid of the collection, one name per child: a card key, "deck", "revealed", "ToBeFound",
    // "Locked", or the spacer's key.
    std::vector<std::string> Content() const {
        // Read from the children the collection's state holds, not from the recorded screen, so
        // the list shows the order of the grid.
        std::vector<std::string> names;
        for (const hm::ui::WidgetPtr& child : Collection().ContentChildren()) {
            if (auto* card = dynamic_cast<const ZombieCollectionCardWidget*>(child.get()))
                names.push_back(card->ZombieCardKey);
            else if (dynamic_cast<const ZombieCollectionDeckWidget*>(child.get()))
                names.push_back("deck");
            else if (dynamic_cast<const ZombieCollectionRevealedHeaderWidget*>(child.get()))
                names.push_back("revealed");
            else if (auto* header = dynamic_cast<const ZombieCollectionLockedHeaderWidget*>(child.get()))
                names.push_back(header->Style);
            else
                names.push_back(child->GetKey().Local());
        }
        return names;
    }
    // A rank of 0 makes a card that is not revealed yet. The required level then decides whether
    // it is listed as findable or as locked.
    static ZombieCardDef Card(std::string key, ZombieCardRarity rarity, std::int32_t rank, std::int32_t requiredLevel = 1,
                              bool visible = true) {
        ZombieCardDef row = CardRow(std::move(key), rarity, rank);
        row.requiredLevel = requiredLevel;
        row.baseVisible = visible;
        return row;
    }

    // Null until Start has run. Tests change ranks, points and the deck through it and then run
    // frames for the screen to follow.
    ECS::Code::ZombieCollection::ZombieCardsModel* cards = nullptr;
    // The macro has to be a string literal, because it is joined with the folder name when the
    // code is compiled.
    hm::ui::TemplateLibrary views = hm::ui::TemplateLibrary::FromFolder(HM_ASSETS_DIR "/views");
    hm::ui::UiRuntime ui;
    // Built on the runtime above it, so the order of these two members matters: the runtime is
    // created first and destroyed after the backend.
    hm::ui::RecordingBackend screen{ui};
    hm::reactive::LifetimeController app;
    hm::tasks::FrameTime time;

private:
    const ECS::Code::Units::UnitsModel* units_ = nullptr;
    // Mutable because Node is const but has to keep the copy its returned reference points into.
    mutable std::optional<hm::ui::RecordedView> recorded_;
};

// ---- The collection ----

TEST_F(ZombieCardScreens, TheCollectionGroupsRevealedFindableAndLockedCardsAndLeavesOutTheDeck) {
    locationIndex.SetValue(2);  // level 3
    // The rows are out of order: FindAt3 stands before FindAt1 and LockedAt9 before LockedAt5, so
    // both groups must be sorted by level to match. The revealed cards start in rank order, with
    // the lower rarity first where ranks are equal.
    Start({Card("Common3", ZombieCardRarity::Common, 3), Card("Rare3", ZombieCardRarity::Rare, 3),
           Card("Epic1", ZombieCardRarity::Epic, 1), Card("InDeck", ZombieCardRarity::Common, 2),
           Card("Hidden", ZombieCardRarity::Common, 4, 1, /*visible=*/false), Card("FindAt3", ZombieCardRarity::Rare, 0, 3),
           Card("FindAt1", ZombieCardRarity::Common, 0, 1), Card("LockedAt9", ZombieCardRarity::Epic, 0, 9),
           Card("LockedAt5", ZombieCardRarity::Rare, 0, 5)});
    cards->AddCardToDeck(cards->Get("InDeck"));
    Frames(2);
    const std::vector<std::string> expected{"card_collection_header", "deck", "revealed", "Common3", "Rare3", "Epic1",
                                            "ToBeFound", "FindAt1", "FindAt3", "Locked", "LockedAt5", "LockedAt9",
                                            "card_collection_footer"};
    EXPECT_EQ(Content(), expected);
    // Every row counts, the hidden and the deck card too.
    EXPECT_EQ(Node("ZombieCollectionRevealedHeaderView", "revealedCount").text, "5 / 9");
    // The lookup throws when no such tile is shown, so reaching the comparison already proves most
    // of it.
    EXPECT_TRUE(RevealedTile("InDeck").state) << "the deck card is shown in its slot";
}

TEST_F(ZombieCardScreens, RevealedCardsFollowTheSortModeAndEqualCardsKeepTableOrder) {
    Start({Card("A", ZombieCardRarity::Rare, 2), Card("B", ZombieCardRarity::Common, 2), Card("C", ZombieCardRarity::Epic, 5),
           Card("D", ZombieCardRarity::Common, 2), Card("E", ZombieCardRarity::Common, 4)},
          /*mount=*/false);
    struct Case {
        ZombieCollectionCardsSortMode mode;
        std::vector<std::string> order;
    };
    // Rank puts the highest first and breaks ties by lower rarity: C has 5, E has 4, then B and D
    // come before A among the cards of rank 2. The two rarity modes turn only the rarity around;
    // within one rarity the higher rank still leads, so E stays before B and D in both. B and D
    // are equal in everything and keep their table order throughout.
    const Case cases[] = {
        {ZombieCollectionCardsSortMode::Rank, {"C", "E", "B", "D", "A"}},
        {ZombieCollectionCardsSortMode::Rarity, {"E", "B", "D", "A", "C"}},
        {ZombieCollectionCardsSortMode::RarityDescending, {"C", "A", "E", "B", "D"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> keys;
        for (const ZombieCardModel* card : OrderRevealed(cards->Values(), c.mode)) keys.push_back(card->Key());
        EXPECT_EQ(keys, c.order) << "sort mode " << static_cast<int>(c.mode);
    }
    std::vector<std::string> byLevel;
    // Makes A an unrevealed card. It still comes first, as the levels are all 1 and the rank plays
    // no part in this order.
    cards->Get("A").Def().rank->SetValue(0);
    for (const ZombieCardModel* card : OrderByRequiredLevel(cards->Values())) byLevel.push_back(card->Key());
    EXPECT_EQ(byLevel, (std::vector<std::string>{"A", "B", "C", "D", "E"})) << "equal levels keep table order";
}

TEST_F(ZombieCardScreens, TheSortButtonCyclesThroughTheThreeModesAndTheScreenFollows) {
    Start({Card("Rare2", ZombieCardRarity::Rare, 2), Card("Common5", ZombieCardRarity::Common, 5)});
    // Index 3 is the first card, after the spacer, the deck and the revealed header.
    EXPECT_EQ(Content()[3], "Common5") << "rank first";
    Click("ZombieCollectionRevealedHeaderView", "sortButton");
    // The mode is checked here and not the content, since Common5 would lead under this mode as
    // well.
    EXPECT_EQ(cards->CardsSortMode(), ZombieCollectionCardsSortMode::Rarity);
    Click("ZombieCollectionRevealedHeaderView", "sortButton");
    EXPECT_EQ(Content()[3], "Rare2") << "rarest first";
    Click("ZombieCollectionRevealedHeaderView", "sortButton");
    EXPECT_EQ(cards->CardsSortMode(), ZombieCollectionCardsSortMode::Rank) << "three presses come back";
}

TEST_F(ZombieCardScreens, NoRevealedCardShowsTheHeaderAloneAndAllRevealedShowNoOtherHeader) {
    Start({Card("Find", ZombieCardRarity::Common, 0), Card("Lock", ZombieCardRarity::Common, 0, 7)});
    EXPECT_EQ(Content(), (std::vector<std::string>{"card_collection_header", "deck", "revealed", "ToBeFound", "Find", "Locked",
                                                   "Lock", "card_collection_footer"}));
    EXPECT_EQ(Node("ZombieCollectionRevealedHeaderView", "revealedCount").text, "0 / 2");
    // A single point reveals a card that was at rank 0, even the one whose level 7 is not reached.
    // Both then move to the revealed group, and the other two headers go away with their last
    // card.
    cards->Get("Find").AddPoints(1);
    cards->Get("Lock").AddPoints(1);
    Frames(2);
    EXPECT_EQ(Content(), (std::vector<std::string>{"card_collection_header", "deck", "revealed", "Find", "Lock", "card_collection_footer"}));
}

// ---- The deck ----

TEST(ZombieCardDeckBadges, TheFirstEmptySlotsCarryAsManyBadgesAsCardsCanBeAdded) {
    ZombieCardModel* card = reinterpret_cast<ZombieCardModel*>(0x10);  // never read: only null or not
    struct Case {
        ZombieCardPtrs deck;
        // The number of badges to place. Empty slots alone give none, as the last case shows.
        std::int32_t canBeAdded;
        std::array<bool, 4> badges;
    };
    // A slot is empty when its entry is null or when the list ends before it. In the third case
    // the null at index 1 takes the only badge; in the second the list ends after two cards, so
    // indices 2 and 3 are marked.
    const Case cases[] = {
        {{card}, 2, {false, true, true, false}},                   // 3 revealed, 1 in the deck
        {{card, card}, 2, {false, false, true, true}},             // a short list: slots 2 and 3 are empty
        {{card, nullptr, card, card}, 1, {false, true, false, false}},
        {{card, card, card, card}, 0, {false, false, false, false}},
        {{}, 0, {false, false, false, false}},
    };
    for (const Case& c : cases) EXPECT_EQ(DeckBadges(c.deck, c.canBeAdded), c.badges) << "deck of " << c.deck.size();
}

TEST(ZombieCardDeckTap, ATapThatLeavesTheSelectionAsItWasClearsIt) {
    struct Case {
        // The key selected when the press begins; the other one is the key selected at the
        // release, after a click has had its chance to change it.
        const char* atDown;
        const char* atUp;
        bool clears;
    };
    const Case cases[] = {
        {"Zombie", "Zombie", true},         // an empty spot, or the selected card again
        {"Zombie", "Zombie_Toxic", false},  // another card was selected by the click
        {"", "Zombie", false},              // nothing was selected
        {"", "", false},
    };
    for (const Case& c : cases) {
        // A new object for each case, so no press is carried over from the one before.
        DeckTapDeselect tap;
        tap.PointerDown(c.atDown);
        EXPECT_EQ(tap.PointerUp(c.atUp), c.clears) << c.atDown << " -> " << c.atUp;
        // The first release uses up the press, so even a case that cleared before must now give
        // false.
        EXPECT_FALSE(tap.PointerUp(c.atUp)) << "a release without a press does nothing";
    }
}

TEST_F(ZombieCardScreens, UsingACardOnAFullDeckWaitsForTheSlotItReplaces) {
    // Five cards for four slots, so the last one finds no room.
    Start({Card("A", ZombieCardRarity::Common, 1), Card("B", ZombieCardRarity::Common, 1), Card("C", ZombieCardRarity::Common, 1),
           Card("D", ZombieCardRarity::Common, 1), Card("E", ZombieCardRarity::Common, 1)});
    EXPECT_TRUE(Shown("ZombieCollectionDeckView", "notifyRoot0"));
    EXPECT_FALSE(Shown("ZombieCollectionDeckView", "cardAddModeRoot"));
    // Each card goes to the first free slot, which leaves the deck as A, B, C, D. The tile is
    // looked up anew for each click, because the card's move to the deck changes the screen.
    for (const char* key : {"A", "B", "C", "D"}) ClickTile(key, "useButton");
    EXPECT_FALSE(Shown("ZombieCollectionDeckView", "notifyRoot0")) << "a full deck carries no badge";
    EXPECT_TRUE(RevealedTile("A").Node("removeButtonRoot")->shown);
    EXPECT_FALSE(RevealedTile("A").Node("useButtonRoot")->shown);

    ClickTile("E", "useButton");
    EXPECT_TRUE(Shown("ZombieCollectionDeckView", "cardAddModeRoot"));
    // The headers, the other cards and the footer are all gone, which leaves the deck as the place
    // to choose from.
    EXPECT_EQ(Content(), (std::vector<std::string>{"card_collection_header", "deck"})) << "only the deck while E waits";

    // While a card waits, selecting a deck card means choosing its slot. E therefore takes index 1
    // from B, the other three keep their places, and the selection ends on E and not on B.
    ClickTile("B", "selectButton");  // the slot E takes
    EXPECT_EQ(cards->ZombieCardsDeck().Value(), (std::vector<std::string>{"A", "E", "C", "D"}));
    EXPECT_EQ(cards->SelectedCard(), &cards->Get("E"));
    EXPECT_FALSE(Shown("ZombieCollectionDeckView", "cardAddModeRoot"));
    // B is the only revealed card outside the deck now, so it must be the first one listed.
    EXPECT_EQ(Content()[3], "B") << "the replaced card is back in the collection";
}

// ---- Tiles ----

TEST_F(ZombieCardScreens, TheRevealedTileShowsPointsTowardTheNextRankAndOffersTheRankUpWhenTheyAreEnough) {
    Start({Card("Zombie", ZombieCardRarity::Common, 1), Card("Top", ZombieCardRarity::Legendary, 5)});
    struct Case {
        const char* key;
        std::int32_t points;
        float fill;
        bool upgrade;
    };
    // Rank 1 of a base rank 1 rarity needs 10 points; rank 5 is the top.
    for (const Case& c : {Case{"Zombie", 3, 0.3f, false}, Case{"Zombie", 12, 1.0f, true}, Case{"Top", 500, 1.0f, false}}) {
        cards->Get(c.key).Def().points->SetValue(c.points);
        Frames(2);
        // A recorded view is taken as a copy, so it is fetched again after the frames of each
        // case.
        const hm::ui::RecordedView tile = RevealedTile(c.key);
        EXPECT_FLOAT_EQ(tile.Node("pointsSlider")->value, c.fill) << c.key << " " << c.points;
        EXPECT_EQ(tile.Node("upgradeButton")->shown, c.upgrade) << c.key << " " << c.points;
        // The two buttons exclude each other: the tile offers either the rank-up or the info
        // popup.
        EXPECT_EQ(tile.Node("infoButton")->shown, !c.upgrade) << c.key << " " << c.points;
        EXPECT_EQ(tile.Node("upgradeAvailableRoot0")->shown, c.upgrade) << c.key << " " << c.points;
    }
    EXPECT_EQ(RevealedTile("Top").Node("cardRevealed")->color, *hm::ui::Color::Parse("#B07A1EFF")) << "Legendary: style 5";
}

TEST_F(ZombieCardScreens, ALockedCardOpensItsPopupOnlyOnceItsLevelIsReached) {
    locationIndex.SetValue(3);  // level 4
    Start({Card("Zombie", ZombieCardRarity::Common, 1), Card("Later", ZombieCardRarity::Rare, 0, 5)});
    // A function and not a stored view, so that each check reads the tile as it is at that moment.
    const auto locked = [this] {
        return TileOf<ZombieCollectionCardLockedState>("ZombieCollectionCardLockedView", "Later");
    };
    EXPECT_FALSE(locked().Node("selectButton")->interactable);
    EXPECT_TRUE(locked().Node("levelRequiredRoot")->shown);
    EXPECT_FALSE(locked().Node("notFoundRoot")->shown);
    // The index counts from 0, so 4 means level 5, exactly the level the card requires.
    locationIndex.SetValue(4);
    Frames(2);
    EXPECT_TRUE(locked().Node("selectButton")->interactable);
    EXPECT_TRUE(locked().Node("notFoundRoot")->shown);
    ASSERT_TRUE(screen.ClickInView(locked().state, "selectButton"));
    Frames(kSettleFrames);
    // These two checks also prove that the popup has opened, since Shown throws without it.
    EXPECT_FALSE(Shown("ZombieCollectionCardInfoView", "upgradeAvailableRoot"));
    EXPECT_FALSE(Shown("ZombieCollectionCardInfoView", "upgradeNotAvailableRoot")) << "a card not revealed cannot rank up";
}

// ---- The info popup and the rank-up window ----

TEST_F(ZombieCardScreens, RankingUpMergesThePointsIntoTheNextRankAndThePopupFollows) {
    ZombieCardDef zombie = Card("Zombie", ZombieCardRarity::Common, 3);
    zombie.boostUnitHealth = Floats({"n * 10"});
    Start({zombie});
    // The points are set directly and frames follow, so the popup opened next starts from a card
    // that is 10 points short.
    cards->Get("Zombie").Def().points->SetValue(20);  // rank 3 needs 10 + 10 x 2 = 30
    Frames(2);
    ClickTile("Zombie", "infoButton");
    EXPECT_EQ(cards->SelectedCard(), nullptr);
    EXPECT_TRUE(Shown("ZombieCollectionCardInfoView", "upgradeNotAvailableRoot")) << "too few points";
    EXPECT_FALSE(Shown("ZombieCollectionCardInfoView", "upgradeAvailableRoot"));
    // Two tiles of this card are on screen now; passing false picks the one inside the popup.
    EXPECT_FALSE(RevealedTile("Zombie", /*interactable=*/false).Node("selectButton")->interactable) << "the preview tile";

    // Six more than the price of 30, so the rest left after the rank-up can be checked too.
    cards->Get("Zombie").Def().points->SetValue(36);
    Frames(2);
    ASSERT_TRUE(Shown("ZombieCollectionCardInfoView", "upgradeAvailableRoot"));
    Click("ZombieCollectionCardInfoView", "upgradeButton");
    // The state behind this view belongs to the open window, so it is read before the close button
    // is clicked.
    const hm::ui::RecordedView window = View("ZombieCardUpgradeWindowView");
    const auto& state = *dynamic_cast<const ZombieCardUpgradeWindowState*>(window.state);
    EXPECT_EQ(state.Parts().size(), 30u) << "one part per point spent";
    int shownParts = 0;
    // Counts the visible host nodes whose name starts with "part"; rfind with position 0 matches
    // at the beginning only.
    for (const hm::ui::RecordedNode& node : window.nodes) shownParts += node.shown && node.name.rfind("part", 0) == 0 && node.kind == hm::ui::NodeKind::Host;
    EXPECT_EQ(shownParts, 10) << "only as many as the template has panels";
    EXPECT_EQ(dynamic_cast<const ZombieCollectionCardUpgradeState*>(state.Result().Value())->Rank(), 4);
    const auto* row = dynamic_cast<const UpgradeBoostParameterState*>(View("UpgradeBoostParameterView").state);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->BoostKey(), "Health");
    // The row covers the step from rank 3 to rank 4: 100 + (4 x 10 - 3 x 10) = 110.
    EXPECT_NEAR(row->Value().ToDoubleUnsafe(), 100, 1e-3);
    EXPECT_NEAR(row->NextValue().ToDoubleUnsafe(), 110, 1e-3);

    Click("ZombieCardUpgradeWindowView", "closeButton");
    EXPECT_EQ(cards->Get("Zombie").Rank(), 4);
    // 36 points less the 30 spent leave 6, too few for the next rank, which is why the popup below
    // offers no upgrade again.
    EXPECT_EQ(cards->Get("Zombie").Points(), 6);
    EXPECT_FALSE(screen.FindView("ZombieCardUpgradeWindowView"));
    EXPECT_TRUE(Shown("ZombieCollectionCardInfoView", "upgradeNotAvailableRoot")) << "the popup follows the new rank";

    cards->Get("Zombie").Def().rank->SetValue(5);  // the top rank
    Frames(2);
    // At the top rank both roots are hidden, so this differs from a card that merely lacks points.
    EXPECT_FALSE(Shown("ZombieCollectionCardInfoView", "upgradeAvailableRoot"));
    EXPECT_FALSE(Shown("ZombieCollectionCardInfoView", "upgradeNotAvailableRoot"));
    Click("ZombieCollectionCardInfoView", "closeButton");
    EXPECT_FALSE(screen.FindView("ZombieCollectionCardInfoView"));
}

TEST_F(ZombieCardScreens, AWindowWhoseCardCannotRankUpClosesAndChangesNothing) {
    Start({Card("Zombie", ZombieCardRarity::Common, 2)});
    cards->PrepareForUpgrade("Zombie");  // no points
    // With no points the popup offers no rank-up button, so the window is opened through the host
    // directly.
    View("ZombieCollectionView").state->Context().FindAncestorState<CardsHostState>()->ShowZombieCardUpgrade();
    Frames(kSettleFrames);
    // The close button has to work even though the rank-up failed, or the player would be stuck in
    // the window.
    Click("ZombieCardUpgradeWindowView", "closeButton");
    EXPECT_EQ(cards->Get("Zombie").Rank(), 2);
    EXPECT_FALSE(screen.FindView("ZombieCardUpgradeWindowView"));
    bool logged = false;
    // The flag is carried over from record to record, so the message may stand anywhere in the
    // log.
    for (const auto& record : log->Records()) logged = logged || record.message.find("Failed to upgrade zombie card") != std::string::npos;
    EXPECT_TRUE(logged);
}

// ---- The chest reveal's card ----

TEST_F(ZombieCardScreens, TheChestRevealShowsTheCardItGivesWithItsPointsAndRarity) {
    // The collection is not mounted, because this test runs the chest popup as the root. The card
    // given is unrevealed and of another rarity than the first one, so its colour cannot come from
    // the wrong card.
    Start({Card("Zombie", ZombieCardRarity::Common, 1), Card("Zombie_Toxic", ZombieCardRarity::Uncommon, 0)}, false);
    Skerrow::Globals::GlobalVariableBool autoPlay{{.name = "AutoPlayFeature", .customKey = ""}};
    RegisterChestZombieCardDrop(*cards, views.Get("ChestZombieCardDropView"), autoPlay);
    const hm::ui::ViewReference counter =
        hm::ui::ViewReference::Of<Views::ChestZombieCardCounterView>(views.Get(Views::ChestZombieCardCounterView::kTemplateName));
    // The counter inside the popup has a state of its own, which has to be registered before the
    // popup is built.
    hm::ui::StateProvider::Register<ChestZombieCardCounterWidget>([counter] { return std::make_unique<ChestZombieCardCounterState>(counter); });
    int closes = 0;
    auto popup = std::make_shared<ChestZombieCardDropWidget>("Zombie_Toxic", 5);
    popup->OnClose = [&closes] { ++closes; };
    ui.Panel().RunApp(popup, app.Lifetime());
    Frames(2);
    EXPECT_EQ(Node("ZombieCardView", "cardAmount").text, "+5");
    EXPECT_EQ(View("ZombieCardView").Node("zombieCard")->color, *hm::ui::Color::Parse("#2E7D4FFF")) << "Uncommon: style 2";
    // A widget without a registered state would leave such a message in the log, so this proves
    // that the registrations above cover the whole popup.
    for (const auto& record : log->Records()) EXPECT_EQ(record.message.find("No state"), std::string::npos) << record.message;
    ASSERT_TRUE(screen.Click("ChestZombieCardDropView", "closeButton"));
    // No frame runs after the click, so the callback must be called within the click itself, and
    // exactly once.
    EXPECT_EQ(closes, 1);
}

}  // namespace
}  // namespace BWK::Hollowmere::UI::Code::Widgets
