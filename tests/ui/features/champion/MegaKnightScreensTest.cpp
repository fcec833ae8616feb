// The champion's screens on the game's templates, over champion rows made in code: the merge
// panel and its result popup, the card info popup with its boost rows, the hero selection and the
// main menu badge's rule.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/globals/GlobalsSaveControl.h"
#include "platform/core/Log.h"
#include "platform/tasks/Scheduler.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/backends/RecordingBackend.h"
#include "platform/ui/core/StateProvider.h"
#include "platform/ui/core/UiRuntime.h"
#include "platform/ui/core/ViewPanel.h"
#include "platform/ui/navigation/Navigator.h"
#include "platform/ui/views/TemplateLibrary.h"
#include "tests/meta/champion/ChampionTestKit.h"
#include "ui/app/modules/UiViewTemplates.h"
#include "ui/app/navigation/OwnRoute.h"
#include "ui/features/champion/MegaKnightCardParametersUtils.h"
#include "ui/features/champion/MegaKnightInventoryModel.h"
#include "ui/features/champion/MegaKnightScreenStates.h"
#include "ui/features/champion/MegaKnightStates.h"
#include "ui/features/champion/MegaKnightViews.h"
#include "ui/features/parameters/BoostParameterStates.h"
#include "ui/features/parameters/BoostParameterViews.h"

namespace BWK::Hollowmere::UI::Code::Widgets {
namespace {

using ECS::Code::MegaKnight::HeroesTypeSystem;
using ECS::Code::MegaKnight::MegaKnightMergeEquipmentEvent;
using ECS::Code::MegaKnight::MegaKnightUseEquipmentEvent;
using Mode = MegaKnightInventoryModel::InventoryMode;

constexpr float kChampionFrame = 1.0f / 60.0f;  // seconds
// Twenty frames of 1/60 s are about 0.33 s, while the fade needs 12. A longer fade in the
// templates would need a larger count here.
constexpr int kChampionSettleFrames = 20;      // past a popup's 0.2 s fade

// The navigator the champion screens sit in, as the root flow's is in the game.
class ChampionHost final : public hm::ui::StatefulWidget {
public:
    std::unique_ptr<hm::ui::State> CreateState() override;
};

class ChampionHostState final : public hm::ui::StateOf<ChampionHost> {
public:
    hm::ui::WidgetPtr Build(hm::ui::BuildContext&) override {
        // Home is the only named route; the hero selection page is pushed on top of it by the test
        // that needs it.
        return hm::ui::Keyed<hm::ui::Navigator>(
            navigator, hm::ui::Navigator::Setup{.initialRoute = "home",
                                                .routes = {{"home", [] {
                                                                return hm::ui::PlainRoute({"home"}, [](hm::ui::BuildContext&) {
                                                                    return std::make_shared<MegaKnightInventoryWidget>();
                                                                });
                                                            }}}});
    }
    // Held by the state and not made in Build, so a rebuild hands the navigator the same key.
    hm::ui::GlobalKey<hm::ui::NavigatorState> navigator{"champion"};
};

// Defined down here because make_unique needs the complete ChampionHostState.
std::unique_ptr<hm::ui::State> ChampionHost::CreateState() { return std::make_unique<ChampionHostState>(); }

// Joins the champion's world from ChampionTest to a UI runtime whose backend records what is
// shown. Tests act through recorded nodes or through the model, then run frames so that the other
// side catches up.
class MegaKnightScreens : public ECS::Code::testing::ChampionTest {
protected:
    // The providers, tweens, scheduler and save control are shared by the whole process, so they
    // are reset here as well as in TearDown; a test must not inherit what an earlier one left.
    // Rank 1 opens the equipment slots.
    void SetUp() override {
        ChampionTest::SetUp();
        hm::ui::StateProvider::Reset();
        hm::tween::TweenRunner::Default().ResetForTests();
        hm::tasks::Scheduler::ResetForTests();
        Skerrow::Globals::GlobalsSaveControl::Reset();
        UiViewTemplates::Set(&views);
        rank.SetValue(1);
    }
    // Order matters: the app's lifetime ends first, and one more UI frame runs while the templates
    // and the model still exist. Only then are the shared services reset, the template pointer
    // cleared and the model dropped, before the base class takes its world down.
    void TearDown() override {
        app.Dispose();
        UiFrame();
        hm::ui::StateProvider::Reset();
        hm::tween::TweenRunner::Default().ResetForTests();
        hm::tasks::Scheduler::ResetForTests();
        UiViewTemplates::Set(nullptr);
        model.reset();
        Skerrow::Globals::GlobalsSaveControl::Reset();
        ChampionTest::TearDown();
    }

    // "A": a weapon of flat damage and attack-speed percent, max rank 3; "B": a helmet of
    // health; "C": another weapon. Heroes: "Knight" (every level) and "Warden" (from level 3).
    void Start(bool mount = true) {
        // Knight and Warden share the mega_knight behaviour, and these two get tiles in the hero
        // selection. Zombie has a different one and gets none.
        units = &BuildUnits(
            {{.key = "Zombie", .category = "zombie", .behaviour = "zombie", .baseHealth = 40, .baseDamage = 8},
             {.key = "Knight", .category = "zombie", .behaviour = "mega_knight", .baseHealth = 400, .baseDamage = 30},
             {.key = "Warden", .category = "zombie", .behaviour = "mega_knight", .baseHealth = 600, .baseDamage = 20}});
        // In these expressions n is the card's rank, so "5 * n" gives 5 damage at rank 1 and 15 at
        // rank 3.
        ItemRow a = Item("A", Category::Weapon, "5 * n", 3);
        a.boostUnitMegaKnightAttackSpeedPercent->SetExpression("3 * n");
        ItemRow b = Item("B", Category::Helmet);
        b.boostUnitMegaKnightHealth->SetExpression("40 * n");
        HeroRow warden = Hero({"100"});
        warden.key = "Warden";
        // Compared with the level as the player counts it: level index 0 is level 1 and still
        // locked, index 4 is level 5 and open.
        warden.requiredLevel = 3;
        // The Warden has a rank and points of his own, so a test that moves rank or points changes
        // the Knight alone.
        warden.rank = &wardenRank;
        warden.points = &wardenPoints;
        ChampionTest::Start({a, b, Item("C", Category::Weapon, "2 * n")}, {Hero({"100", "200"}, 2), warden});
        // Built after the base Start, which puts the item and hero rows into the world the model
        // reads.
        model = std::make_unique<MegaKnightInventoryModel>(hm::reactive::Lifetime::Eternal(), cards, equipment, heroKey, &used,
                                                           world);
        heroes.SelectHero("");
        // The screens receive plain pointers to fixture members, so the fixture must outlive the
        // mounted app. The level goes in as a callback, so a test may set levelIndex after Start.
        // Registration has to come before RunApp builds the first widget.
        Views::RegisterMegaKnightScreens({.model = model.get(),
                                          .units = units,
                                          .heroes = &heroes,
                                          .heroKey = &heroKey,
                                          .mergeEvent = &merged,
                                          .currentLevelIndex = [this] { return levelIndex.Value(); }},
                                         {});
        Views::RegisterBoostParameterRows(views.Get("BoostParameterView"), views.Get("UpgradeBoostParameterView"));
        // Tests that ask only the model or the row helper stop here and run without a mounted
        // screen.
        if (!mount) return;
        // Bound to the app lifetime, which is what TearDown disposes to take the screens down.
        ui.Panel().RunApp(std::make_shared<ChampionHost>(), app.Lifetime());
        Frames(2);
    }
    // Moves the clock on one frame, then runs tasks, tweens and the UI in that order, so whatever
    // the first two change is there for the UI pass of the same frame. Scaled and unscaled time
    // advance alike.
    void UiFrame() {
        time.frameCount += 1;
        time.deltaTime = time.unscaledDeltaTime = kChampionFrame;
        time.time += kChampionFrame;
        time.unscaledTime += kChampionFrame;
        hm::tasks::Scheduler::Update(time);
        hm::tween::TweenRunner::Default().Update(kChampionFrame, kChampionFrame);
        ui.Frame(kChampionFrame);
    }
    // The champion's systems run before the UI in each round, so the screens see their results in
    // the same round.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Frame();  // the champion systems and the frame's end
            UiFrame();
        }
    }
    // The level is fixed at 0 here; a test that needs another level calls cards.Add itself.
    std::string Own(std::string id, std::string key, std::int32_t cardRank) {
        cards.Add(id, std::move(key), cardRank, 0);
        return id;
    }

    // Returns a copy as recorded at the time of the call, so it has to be fetched again after more
    // frames. A missing template throws with a dump of the screen, which saves the callers a null
    // check.
    hm::ui::RecordedView View(const char* templateName) const {
        const std::optional<hm::ui::RecordedView> view = screen.FindView(templateName);
        if (!view) throw std::runtime_error(std::string("no ") + templateName + " shown\n" + screen.Dump());
        return *view;
    }
    hm::ui::RecordedNode Node(const char* templateName, const char* node) const {
        const hm::ui::RecordedView view = View(templateName);
        if (!view.Node(node)) throw std::runtime_error(std::string("no node ") + node + " in " + templateName);
        return *view.Node(node);
    }
    // Clicks by template name and then lets a popup's fade finish. ASSERT_TRUE requires a void
    // function, so the helper has no result.
    void Click(const char* templateName, const char* node) {
        ASSERT_TRUE(screen.Click(templateName, node)) << templateName << " " << node << "\n" << screen.Dump();
        Frames(kChampionSettleFrames);
    }
    // The shown tile of an owned card in the view `templateName` hosts.
    const hm::ui::State* TileOf(const std::string& cardId) const {
        // Many tiles share one template, so a tile is found by its state's type and its widget's
        // card id. Hidden views are skipped, and the first match wins.
        for (const hm::ui::RecordedView& view : screen.Views()) {
            const auto* tile = dynamic_cast<const MegaKnightCardState*>(view.state);
            if (view.shown && tile && tile->Widget().CardId == cardId) return view.state;
        }
        throw std::runtime_error("no tile of " + cardId + "\n" + screen.Dump());
    }
    // Clicks inside one particular view, as the template name alone would not tell two cards'
    // tiles apart.
    void ClickTile(const std::string& cardId, const char* node) {
        ASSERT_TRUE(screen.ClickInView(TileOf(cardId), node)) << cardId << " " << node << "\n" << screen.Dump();
        Frames(kChampionSettleFrames);
    }
    // The rank texts of the shown item cards of the merge result popup, back to front.
    std::vector<std::string> PreviewRanks() const {
        std::vector<std::string> ranks;
        for (const hm::ui::RecordedView& view : screen.Views())
            if (view.shown && dynamic_cast<const MegaKnightPreviewCardState*>(view.state))
                ranks.push_back(view.Node("cardRank")->text);
        return ranks;
    }
    // The boost rows shown: "key: description" (or the upgrade row's counted number).
    std::vector<std::string> Rows(const char* templateName) const {
        // The two row templates name their nodes differently, so the template name also chooses
        // which pair of nodes is read.
        std::vector<std::string> rows;
        for (const hm::ui::RecordedView& view : screen.Views())
            if (view.shown && view.templateName == templateName)
            {
                const bool upgrade = view.templateName == "UpgradeBoostParameterView";
                rows.push_back(view.Node(upgrade ? "upgradeBoostName" : "boostName")->text + ": " +
                               view.Node(upgrade ? "upgradeBoostValue" : "boostValue")->plainText);
            }
        return rows;
    }
    // Despite the name it returns key and rank, such as "A@2", in saved order. A merged card gets
    // its id from the model, so a test could not write that id down beforehand.
    std::vector<std::string> CardIds() {
        std::vector<std::string> ids;
        for (const auto& card : cards.Value()) ids.push_back(card.cardKey + "@" + std::to_string(card.cardRank));
        return ids;
    }

    Skerrow::Globals::GlobalVariableInt wardenRank{{.name = "WardenRank", .customKey = "", .defaultValue = 1}};
    Skerrow::Globals::GlobalVariableBigDouble wardenPoints{{.name = "WardenPoints", .customKey = ""}};
    Skerrow::Globals::GlobalVariableInt levelIndex{{.name = "LevelIndex", .customKey = "", .defaultValue = 0}};
    MegaKnightUseEquipmentEvent used;
    MegaKnightMergeEquipmentEvent merged;
    // Takes the address of heroKey, a member of the base class, which is therefore constructed
    // already.
    HeroesTypeSystem heroes{&heroKey};
    std::unique_ptr<MegaKnightInventoryModel> model;
    hm::ui::TemplateLibrary views = hm::ui::TemplateLibrary::FromFolder(HM_ASSETS_DIR "/views");
    // Declared before the recording backend, which is constructed on it and so must be destroyed
    // first.
    hm::ui::UiRuntime ui;
    hm::ui::RecordingBackend screen{ui};
    hm::reactive::LifetimeController app;
    hm::tasks::FrameTime time;
};

// ---- Merge ----

TEST_F(MegaKnightScreens, MergingThreeAlikeShowsThemAndTheirNextRankThenLeavesOneCardOfIt) {
    Start();
    const std::string a1 = Own("a1", "A", 1), a2 = Own("a2", "A", 1), a3 = Own("a3", "A", 1);
    Own("b", "B", 1);
    Frames(2);
    // Goes through the button, so the switch from the equipment view to the merge view is tested
    // too.
    Click("MegaKnightEquipmentView", "mergeButton");
    ASSERT_EQ(model->Mode(), Mode::Merge);
    EXPECT_FALSE(Node("MegaKnightMergeView", "mergeButton").interactable) << "nothing picked";
    // The second card is tapped, which shows that the tapped card leads and the others follow in
    // saved order.
    ClickTile(a2, "selectButton");
    EXPECT_EQ(model->CardIdsToMerge(), (std::vector<std::string>{a2, a1, a3}));
    ASSERT_TRUE(Node("MegaKnightMergeView", "mergeButton").interactable);

    Click("MegaKnightMergeView", "mergeButton");
    ASSERT_TRUE(screen.Shows("MegaKnightMergeProcessView")) << screen.Dump();
    // Points at the live panel state and is used again after the popup closes. That holds because
    // the mode stays Merge and the panel stays mounted.
    const auto* panel = dynamic_cast<const MegaKnightMergeState*>(View("MegaKnightMergeView").state);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->HideItems());
    for (const hm::ui::ChildState* slot : panel->Slots()) EXPECT_EQ(slot->Value(), nullptr) << "the slots empty while it shows";
    // Three ingredients at rank 1, then the result at rank 2.
    EXPECT_EQ(PreviewRanks(), (std::vector<std::string>{"Rank 1", "Rank 1", "Rank 1", "Rank 2"}));
    // One row per boost the item has, in the boost order, counting from rank 1 to rank 2.
    const std::vector<std::string> rows = Rows("UpgradeBoostParameterView");
    // Only the names are compared at this point, since the numbers may still be counting up.
    ASSERT_EQ(rows.size(), 2u) << screen.Dump();
    EXPECT_EQ(rows[0].substr(0, rows[0].find(':')), "ZombieCards_Param_Damage");
    EXPECT_EQ(rows[1].substr(0, rows[1].find(':')), "ZombieCards_Param_AttackSpeed");
    // Ninety frames are 1.5 s. The counters then rest at the rank 2 values: 5 * 2 = 10 damage and
    // 3 * 2 = 6 attack speed.
    Frames(90);  // the count has run
    EXPECT_EQ(Rows("UpgradeBoostParameterView"),
              (std::vector<std::string>{"ZombieCards_Param_Damage: 10", "ZombieCards_Param_AttackSpeed: 6"}));
    EXPECT_EQ(CardIds().size(), 4u) << "nothing merged before the popup closes";

    // Clicked without the helper, whose twenty frames would run past the batch that carries the
    // merge event.
    ASSERT_TRUE(screen.Click("MegaKnightMergeProcessView", "closeButton"));
    std::size_t events = 0;
    // A batch is read after each single frame and the sizes are added up, so the test need not
    // know in which frame the popup's closing performs the merge.
    for (int i = 0; i < kChampionSettleFrames; ++i) {
        Frames(1);
        events += merged.BatchedChanges().size();
    }
    EXPECT_FALSE(screen.Shows("MegaKnightMergeProcessView"));
    // B was saved after the three ingredients and is now first; the new card is appended behind
    // it.
    EXPECT_EQ(CardIds(), (std::vector<std::string>{"B@1", "A@2"}));
    EXPECT_EQ(events, 1u) << "one merge, one event";
    EXPECT_EQ(model->Mode(), Mode::Merge) << "the player may merge on";
    EXPECT_TRUE(model->CardIdsToMerge().empty());
    EXPECT_FALSE(panel->HideItems());
    EXPECT_FALSE(Node("MegaKnightMergeView", "mergeButton").interactable);
}

TEST_F(MegaKnightScreens, APickMergedAwayWhileThePopupShowsMergesNothingAndCountsNoMerge) {
    Start();
    const std::string a1 = Own("a1", "A", 1);
    Own("a2", "A", 1);
    Own("a3", "A", 1);
    // Sets the mode on the model directly; the screen follows within the next frames.
    model->EnterMergeMode();
    Frames(2);
    ClickTile(a1, "selectButton");
    Click("MegaKnightMergeView", "mergeButton");
    ASSERT_TRUE(screen.Shows("MegaKnightMergeProcessView"));
    // The tapped card disappears after the pick was accepted, so the merge has to be checked again
    // when the popup closes.
    cards.RemoveById(a1);  // as the automatic merge would
    // Capturing starts just before the close, so the message found below comes from that step.
    hm::core::ScopedLogCapture log;
    Click("MegaKnightMergeProcessView", "closeButton");
    EXPECT_FALSE(screen.Shows("MegaKnightMergeProcessView")) << "the popup goes all the same";
    // The two remaining ingredients are kept: a merge that fails must not use up part of its pick.
    EXPECT_EQ(CardIds(), (std::vector<std::string>{"A@1", "A@1"}));
    EXPECT_TRUE(log->ContainsFragment("Failed to merge items: cannot merge")) << "the model says why";
    std::size_t events = 0;
    for (int i = 0; i < 3; ++i) {
        Frame();
        events += merged.BatchedChanges().size();
    }
    EXPECT_EQ(events, 0u) << "a merge that did not happen is not counted";
}

TEST_F(MegaKnightScreens, APickThatCannotMergeKeepsTheMergeButtonOff) {
    Start();
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::int32_t>> owned;  // key and rank
        std::size_t picked;
    };
    // The first case is short by one, because the third A has another rank and stays out of the
    // pick. The second has its three, but rank 3 is the most A can reach.
    const Case cases[] = {
        {"two alike", {{"A", 1}, {"A", 1}, {"A", 2}}, 2},
        {"three at the item's max rank", {{"A", 3}, {"A", 3}, {"A", 3}}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cards are replaced while the app stays mounted. Cancelling at the end of each case
        // brings the equipment view back, so the next one starts from the same screen.
        cards.SetValue({});
        std::string first;
        for (std::size_t i = 0; i < c.owned.size(); ++i) {
            const std::string id = Own("c" + std::to_string(i), c.owned[i].first, c.owned[i].second);
            if (first.empty()) first = id;
        }
        model->EnterMergeMode();
        Frames(2);
        ClickTile(first, "selectButton");
        EXPECT_EQ(model->CardIdsToMerge().size(), c.picked);
        EXPECT_FALSE(Node("MegaKnightMergeView", "mergeButton").interactable);
        Click("MegaKnightMergeView", "cancelButton");
        EXPECT_TRUE(screen.Shows("MegaKnightEquipmentView")) << "cancel goes back to the equipment";
        EXPECT_TRUE(model->CardIdsToMerge().empty());
    }
}

// ---- Card info ----

TEST_F(MegaKnightScreens, TheInfoPopupShowsTheCardAndWhatItGivesAtItsRank) {
    Start();
    struct Case {
        std::int32_t rank;
        std::int32_t level;
        std::string rankText, levelText;
        std::vector<std::string> rows;
    };
    // The level is stored from zero and shown from one, so 4 reads "Level 5". The boosts follow
    // the rank alone: at rank 3 they are 5 * 3 = 15 and 3 * 3 = 9, whatever the level.
    const Case cases[] = {
        {1, 0, "Rank 1", "Level 1", {"ZombieCards_Param_Damage: +5", "ZombieCards_Param_AttackSpeed: +3%"}},
        {2, 0, "Rank 2", "Level 1", {"ZombieCards_Param_Damage: +10", "ZombieCards_Param_AttackSpeed: +6%"}},
        {3, 4, "Rank 3", "Level 5", {"ZombieCards_Param_Damage: +15", "ZombieCards_Param_AttackSpeed: +9%"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("rank " + std::to_string(c.rank));
        cards.SetValue({});
        // Added directly because Own would fix the level at 0. The id is the same in each case, so
        // the old card is cleared first.
        cards.Add("card", "A", c.rank, c.level);
        Frames(2);
        ClickTile("card", "infoButton");
        ASSERT_TRUE(screen.Shows("MegaKnightCardInfoView")) << screen.Dump();
        EXPECT_EQ(Node("MegaKnightCardInfoView", "popupTitle").text, "Champion_A");
        EXPECT_EQ(Node("MegaKnightCardInfoView", "rankText").text, c.rankText);
        EXPECT_EQ(Node("MegaKnightCardInfoView", "levelText").text, c.levelText);
        EXPECT_EQ(Node("MegaKnightCardInfoView", "categoryText").text, "Champion_Slot_Weapon");
        EXPECT_TRUE(Node("MegaKnightCardInfoView", "maxLevelGroup").shown);
        EXPECT_FALSE(Node("MegaKnightCardInfoView", "upgradesGroup").shown) << "item levels are fixed";
        EXPECT_EQ(Rows("BoostParameterView"), c.rows);
        // Closed before the next case, so that its info button opens the popup afresh for the new
        // rank.
        Click("MegaKnightCardInfoView", "closeButton");
        EXPECT_FALSE(screen.Shows("MegaKnightCardInfoView"));
    }
}

TEST_F(MegaKnightScreens, AnItemRowsOnlyItsBoostsInTheBoostOrder) {
    Start(/*mount=*/false);
    ItemRow row = Item("All", Category::Cape);
    // Set in a different order from the one expected below, so the order of the rows has to come
    // from the helper.
    row.boostUnitMegaKnightCritDamageMultiplier->SetExpression("0.5 * n");
    row.boostUnitMegaKnightHealth->SetExpression("10 * n");
    row.boostUnitMegaKnightSpeedPercent->SetExpression("n");
    std::vector<std::string> rows;
    // Asks for rank 2 with rank 3 as the next one: "10 * n" gives 20>30 and "0.5 * n" gives 1>1.5.
    // Boosts without an expression in this row produce no widget.
    for (const hm::ui::WidgetPtr& widget : MegaKnightCardParametersUtils::GetRankParametersWidgets(row, 2, 3)) {
        // The cast is to a reference, so a widget of another type throws instead of being skipped.
        const auto& boost = dynamic_cast<const BoostParameterWidget&>(*widget);
        rows.push_back(BoostParameterName(boost.Parameter) + " " + std::to_string(static_cast<int>(boost.Format)) + " " +
                       boost.Value.ToString() + ">" + boost.NextValue->ToString());
    }
    EXPECT_EQ(rows, (std::vector<std::string>{"Health 2 20>30", "Speed 4 2>3", "CritDamageMultiplier 4 1>1.5"}));
}

// ---- Hero selection ----

class MegaKnightHeroSelection : public MegaKnightScreens {
protected:
    // Mounts the app and pushes the selection page over the inventory on the navigator found from
    // the inventory's own context. A level set before the call is already in force when the page
    // is built.
    void Open() {
        Start();
        heroes.SelectHero(heroKey.Value());  // as the equipment panel does
        hm::ui::NavigatorState* navigator = hm::ui::NavigatorState::Of(View("MegaKnightInventoryView").state->Context());
        ASSERT_NE(navigator, nullptr);
        navigator
            ->Push(WithOwnRoute([](const OwnRoutePtr& own) {
                return hm::ui::PlainRoute({"select_hero"}, [own](hm::ui::BuildContext&) -> hm::ui::WidgetPtr {
                    auto page = std::make_shared<MegaKnightSelectHeroWidget>();
                    // Closing goes through the route handed in by WithOwnRoute, so the page needs
                    // no knowledge of the navigator.
                    page->OnClose = PopOwn(own);
                    return page;
                });
            }))
            .Forget();
        Frames(kChampionSettleFrames);
        ASSERT_TRUE(screen.Shows("MegaKnightSelectHeroView")) << screen.Dump();
        // Subscribed only once the page is open, so saves counts the requests that follow from the
        // test's own actions.
        Skerrow::Globals::GlobalsSaveControl::SaveRequested().Subscribe([this] { ++saves; });
    }
    // Finds the tile by its hero key among the shown views. Two frames are enough, as a preview
    // opens no popup.
    void ClickHero(const std::string& key) {
        for (const hm::ui::RecordedView& view : screen.Views()) {
            const auto* tile = dynamic_cast<const MegaKnightHeroState*>(view.state);
            if (view.shown && tile && tile->Widget().HeroKey == key) {
                ASSERT_TRUE(screen.ClickInView(view.state, "selectButton")) << key << "\n" << screen.Dump();
                Frames(2);
                return;
            }
        }
        FAIL() << "no hero tile " << key << "\n" << screen.Dump();
    }
    // Each hero's key with "+" if the given node is shown on its tile and "-" if not, so one
    // comparison covers both the order and the marks.
    std::vector<std::string> Tiles(const char* node) const {
        std::vector<std::string> tiles;
        for (const hm::ui::RecordedView& view : screen.Views())
            if (const auto* tile = dynamic_cast<const MegaKnightHeroState*>(view.state); view.shown && tile)
                tiles.push_back(tile->Widget().HeroKey + (view.Node(node)->shown ? "+" : "-"));
        return tiles;
    }
    bool Shown(const char* node) const { return Node("MegaKnightSelectHeroView", node).shown; }

    int saves = 0;
};

TEST_F(MegaKnightHeroSelection, PreviewingAndChoosingAHeroMakesItTheActiveOneAndSavesIt) {
    // Level 5 is past the Warden's required level 3, so he can be chosen here.
    levelIndex.SetValue(4);  // level 5
    Open();
    EXPECT_EQ(Tiles("selectedImage"), (std::vector<std::string>{"Knight+", "Warden-"})) << "champion units in table order";
    EXPECT_EQ(Node("MegaKnightSelectHeroView", "heroPortraitName").text, "UNIT_Knight");
    EXPECT_TRUE(Shown("selectedText"));
    EXPECT_FALSE(Shown("selectButton")) << "the active hero cannot be chosen again";

    ClickHero("Warden");
    EXPECT_EQ(Node("MegaKnightSelectHeroView", "heroPortraitName").text, "UNIT_Warden");
    // The Warden's base health from the unit table in Start.
    EXPECT_EQ(Node("MegaKnightSelectHeroView", "statValue_health").text, "600");
    EXPECT_EQ(Tiles("selectedImage"), (std::vector<std::string>{"Knight-", "Warden+"}));
    EXPECT_EQ(heroKey.Value(), "Knight") << "a preview changes nothing yet";
    ASSERT_TRUE(Shown("selectButton"));
    Click("MegaKnightSelectHeroView", "selectButton");
    EXPECT_EQ(heroKey.Value(), "Warden");
    // Saving is delayed, so the delay is turned into frames: one second would be 60. The five
    // extra frames cover rounding and the frame in which the request goes out.
    Frames(static_cast<int>(Skerrow::Globals::GlobalsSaveControl::kSaveDelaySeconds / kChampionFrame) + 5);
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(Shown("selectedText"));
    EXPECT_FALSE(Shown("selectButton"));
}

TEST_F(MegaKnightHeroSelection, AHeroAboveTheLevelIsLockedAndClosingForgetsThePreview) {
    Open();  // level 1: the Warden opens at level 3
    ClickHero("Warden");
    EXPECT_TRUE(Shown("lockedText"));
    EXPECT_FALSE(Shown("selectButton"));
    EXPECT_EQ(Tiles("lockImage"), (std::vector<std::string>{"Knight+", "Warden+"})) << "the previewed hero's lock on every tile";
    // The select button is hidden for a locked hero, so the state's method is called directly to
    // show that it refuses by itself. The recorded view gives only a const pointer, hence the
    // cast.
    auto* state = dynamic_cast<MegaKnightSelectHeroState*>(const_cast<hm::ui::State*>(View("MegaKnightSelectHeroView").state));
    ASSERT_NE(state, nullptr);
    state->SelectHero();
    // Waits out the whole save delay, so a count of zero means that no save was requested and not
    // that one is pending.
    Frames(static_cast<int>(Skerrow::Globals::GlobalsSaveControl::kSaveDelaySeconds / kChampionFrame) + 5);
    EXPECT_EQ(heroKey.Value(), "Knight") << "a locked hero is never applied";
    EXPECT_EQ(saves, 0);

    Click("MegaKnightSelectHeroView", "closeButton");
    EXPECT_FALSE(screen.Shows("MegaKnightSelectHeroView"));
    EXPECT_EQ(heroKey.Value(), "Knight");
    // The preview lives in heroes and outlasts the page, so closing has to set it back to the
    // active hero.
    EXPECT_EQ(heroes.SelectedHero(), "Knight") << "the active hero previewed again";
}

TEST_F(MegaKnightHeroSelection, TheRankProgressIsFullAtTheTopRank) {
    Open();
    struct Case {
        std::int32_t rank;
        double points;
        float fill;
    };
    // At rank 1 the bar is measured against the Knight's second cost, 200: 50 points fill 0.25 and
    // 150 fill 0.75. At the top rank there is no next cost, and the bar is full even with 0
    // points.
    const Case cases[] = {{1, 50, 0.25f}, {1, 150, 0.75f}, {2, 0, 1.0f}};  // the Knight's max rank is 2
    for (const Case& c : cases) {
        rank.SetValue(c.rank);
        points.SetValue(BigDouble(c.points));
        Frames(2);
        EXPECT_FLOAT_EQ(Node("MegaKnightSelectHeroView", "rankProgress").value, c.fill) << "rank " << c.rank;
    }
}

// ---- The main menu's badge ----

TEST_F(MegaKnightScreens, TheChampionBadgeShowsWhileACardCanBeWornOrThreeCanMerge) {
    Start(/*mount=*/false);
    struct Case {
        const char* what;
        std::int32_t champion;                                    // its rank
        std::vector<std::pair<std::string, std::int32_t>> owned;  // key and rank
        std::vector<std::size_t> worn;                            // indices into owned
        bool badge;
    };
    // Wearing and merging count separately. Locked slots hide a wearable card but not a possible
    // merge, and a worn card still counts as one of three alike: rank 2 is below A's maximum of 3.
    const Case cases[] = {
        {"nothing owned", 1, {}, {}, false},
        {"a weapon for the empty weapon slot", 1, {{"A", 1}}, {}, true},
        {"the weapon worn", 1, {{"A", 1}}, {0}, false},
        {"a second weapon, the slot taken", 1, {{"A", 1}, {"C", 1}}, {0}, false},
        {"slots locked at rank 0", 0, {{"A", 1}, {"B", 1}}, {}, false},
        {"three alike while the slots are locked", 0, {{"A", 1}, {"A", 1}, {"A", 1}}, {}, true},
        {"three alike, one of them worn", 1, {{"A", 2}, {"A", 2}, {"A", 2}}, {0}, true},
        {"three at the item's max rank", 0, {{"A", 3}, {"A", 3}, {"A", 3}}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cards.SetValue({});
        // Ids such as "o0" are used again in each case, so an entry left in the equipment would
        // make the next case's card count as worn.
        equipment.SetValue({});
        // A locked slot takes nothing, so the rank is 1 while the worn cards go on. The case's own
        // rank is set only afterwards.
        rank.SetValue(1);
        std::vector<std::string> ids;
        for (std::size_t i = 0; i < c.owned.size(); ++i) ids.push_back(Own("o" + std::to_string(i), c.owned[i].first, c.owned[i].second));
        for (const std::size_t i : c.worn) model->Use(ids[i]);
        rank.SetValue(c.champion);
        // Asked of the model directly, so no frames have to run between the changes and the
        // answer.
        EXPECT_EQ(MegaKnight::ShouldNotifyMegaKnightButton(*model), c.badge);
    }
}

}  // namespace
}  // namespace BWK::Hollowmere::UI::Code::Widgets
