// The construction panel, the construction upgrade screen, the city overlays, the upgrades shop
// and the gem upgrades panel, mounted with the game's templates over a small economy: which panel
// and which rows show, what they read, and what their buttons send.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "battle/field/constructions/ConstructionSpawnSystems.h"
#include "battle/field/levelmap/LevelMapSystem.h"
#include "platform/ecs/SystemsGroup.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessBackend.h"
#include "platform/ui/layout/CanvasScale.h"
#include "platform/ui/layout/Layouts.h"
#include "platform/ui/text/Localization.h"
#include "tests/meta/economy/ConstructionTestKit.h"
#include "tests/ui/app/flow/FlowFixture.h"
#include "ui/app/modules/UiViewTemplates.h"
#include "ui/app/upgrades/IHardUpgradeFlowHost.h"
#include "ui/app/widgets/CurrencyStates.h"
#include "ui/app/widgets/CurrencyViews.h"
#include "ui/features/constructions/ConstructionOverlays.h"
#include "ui/features/constructions/ConstructionPanelViews.h"
#include "ui/features/shop/ShopViews.h"
#include "ui/menu/construction_upgrade/ConstructionUpgradeScreen.h"

namespace BWK::Hollowmere::UI::Code {
namespace {

using ECS::Code::Construction::ConstructionDef;
using ECS::Code::Construction::ConstructionModel;
using ECS::Code::Upgrades::HardUpgradeDefComponent;
using ECS::Code::Upgrades::UpgradeDefComponent;
using Skerrow::Numeric::BigDouble;
using Widgets::ConstructionState;
using Panel = Widgets::ConstructionState::Panel;

// Records the gem-upgrade purchases it is asked to start.
class HostPage final : public hm::ui::StatefulWidget {
public:
    explicit HostPage(hm::ui::WidgetPtr child) : child(std::move(child)) {}
    std::unique_ptr<hm::ui::State> CreateState() override;
    hm::ui::WidgetPtr child;
};

// Sits above the opened page as its purchase flow host, so a tap on a gem row ends in this class.
// It notes the key and starts no purchase, which lets a test check the request alone.
class HostPageState final : public hm::ui::StateOf<HostPage>, public Widgets::IHardUpgradeFlowHost {
public:
    hm::ui::WidgetPtr Build(hm::ui::BuildContext&) override { return Widget().child; }
    void InitializeHardUpgradePurchase(std::string key) override { purchases.push_back(std::move(key)); }
    // Static, so tests can read it without finding the mounted state. It outlives each test for
    // the same reason, and SetUp has to clear it.
    inline static std::vector<std::string> purchases;
};

// Defined down here because make_unique needs the complete HostPageState, which itself derives
// from StateOf<HostPage>.
std::unique_ptr<hm::ui::State> HostPage::CreateState() { return std::make_unique<HostPageState>(); }

class ConstructionScreensTest : public Testing::FlowFixture, protected ECS::Code::testing::ConstructionKit {
protected:
    // Builds from the bottom up: the economy and templates, then the construction models, then the
    // rows in the default world, then the purchase system, and last the view registrations, which
    // take pointers to what came before. Moving a registration up would hand it a null
    // constructions or purchase pointer.
    void SetUp() override {
        FlowFixture::SetUp();
        SetUpEconomy();
        UiViewTemplates::Set(&views);
        // The templates show names through the localization table; here a name is its key, but one.
        hm::ui::Localization::SetCallback([](const hm::ui::TextBuilder& key) {
            // One name differs from its key, so a test can tell a name that was looked up from a
            // key shown as it is. The others just lose their prefix: "UPGRADE_Claws" reads
            // "Claws".
            if (key.Text() == "CONSTRUCTION_Crypt") return std::string("The Old Crypt");
            for (const std::string_view prefix : {"CONSTRUCTION_", "UPGRADE_"})
                if (key.View().starts_with(prefix)) return std::string(key.View().substr(prefix.size()));
            return key.Text();
        });
        HostPageState::purchases.clear();
        // Each row stands for one case against the 500 Blood the player holds. Crypt can be paid,
        // Shrine is free and takes no time, and Tower costs too much. Arena and Fort repeat the
        // affordable and the too dear case with a battle location, Keep is locked by level, and
        // Well has two prices and a build of 3 seconds.
        ConstructionDef crypt = Row("Crypt", {"600"});
        crypt.basePricesBlood = Prices({"50"});
        crypt.basePricesBones = Prices({"20"});
        ConstructionDef shrine = Row("Shrine", {"0"});
        ConstructionDef tower = Row("Tower", {"600"});
        tower.basePricesBlood = Prices({"5000"});
        ConstructionDef arena = Row("Arena", {"600"});
        arena.basePricesBlood = Prices({"50"});
        arena.battleLocation = "Location";
        ConstructionDef fort = Row("Fort", {"600"});
        fort.basePricesBlood = Prices({"5000"});
        fort.battleLocation = "Location";
        ConstructionDef keep = Row("Keep", {"600"});
        keep.levelLocks = std::make_shared<Brindlewick::QVF::FormulaIntList>(std::vector<std::string>{"5"});
        ConstructionDef well = Row("Well", {"3"});
        well.basePricesEnergy = Prices({"10"});
        well.basePricesBones = Prices({"30"});
        // The model is held by address and not owned here, so the pointer is good only until the
        // economy is torn down.
        constructions = &BuildConstructions({crypt, shrine, tower, arena, fort, keep, well});

        // The default world's rows: the location, the upgrades and the gem upgrades.
        hm::ecs::World& world = hm::ecs::World::Default();
        // Rows are entities of their own, and a lookup component on a further entity maps each key
        // to its row. AddRows below does the same for the upgrade tables.
        auto locations = std::make_shared<Skerrow::KeyToEntityDictionary>();
        hm::ecs::Entity location = world.CreateEntity();
        location.Set(ECS::Code::Locations::LocationDefComponent{
            .key = "Location", .bloodKey = "Blood", .brainsKey = "Brains", .bonesKey = "Bones", .energyKey = "Energy",
            .currentIndex = &levelIndex});
        locations->Add("Location", location);
        world.CreateEntity().Set(Skerrow::LookupComponent<ECS::Code::Locations::LocationDefComponent>{locations});
        // The prices are set around 500 Blood held and a limit of 1000: Claws at 40 can be bought,
        // Fangs at 600 must be saved for, and Teeth at 2000 can never fit. Hide has rank 5 of 5
        // and is sold out. The final false keeps Hidden_Claws out of the battle shop.
        AddUpgrades({Upgrade("Claws", "Blood", 40, 0, 5, "Crypt"), Upgrade("Teeth", "Blood", 2000, 0, 5),
                     Upgrade("Hide", "Blood", 500, 5, 5), Upgrade("Hidden_Claws", "Blood", 40, 0, 5, "Crypt", false),
                     Upgrade("Cunning", "Brains", 40, 0, 5), Upgrade("Fangs", "Blood", 600, 0, 5)});
        // Deep_Veins is at rank 5 of 5, so Vault is the one row in the gem shop that can still be
        // bought.
        AddHardUpgrades({HardUpgrade("Vault", 50, 0, 5, "Crypt"), HardUpgrade("Hidden_Vault", 50, 0, 5, "Crypt", false),
                         HardUpgrade("Deep_Veins", 20, 5, 5, "")});
        // The refresh follows the last row and precedes the purchase system, so the system's first
        // update meets complete tables.
        world.Refresh();
        group = &world.AddSystemsGroup(0);
        purchase = group->Add<ECS::Code::Upgrades::UpgradePurchaseSystem>(ECS::Code::Upgrades::UpgradePurchaseSystem::Setup{
            .currencies = &Currencies(), .constructions = constructions, .locationKey = &locationKey, .upgradePurchasedEvent = &purchased});
        group->Update(0);

        Views::RegisterConstructionPanel(constructions, {});
        Views::RegisterShop({.anyBloodUpgradeAvailable = &bloodFlag, .anyBrainsUpgradeAvailable = &brainsFlag,
                             .anyBonesUpgradeAvailable = &bonesFlag, .levelRunning = &levelRunning, .currencies = &Currencies()},
                            purchase.get(), constructions, Views::ShopView::kTemplateName, Views::ShopUpgradeView::kTemplateName);
        Views::RegisterHardShop(constructions, &HardCurrencies(), Views::HardShopUpgradeView::kTemplateName);
        // The factory captures the view reference by value, since it runs long after this function
        // has returned.
        const auto upgrade = hm::ui::ViewReference::Of<Views::ConstructionUpgradeView>(views.Get(Views::ConstructionUpgradeView::kTemplateName));
        hm::ui::StateProvider::Register<Widgets::ConstructionUpgradeWidget>(
            [upgrade] { return std::make_unique<Widgets::ConstructionUpgradeState>(upgrade); });
        const auto tab = hm::ui::ViewReference::Of<Views::BottomMenuTabView>(views.Get(Views::BottomMenuTabView::kTemplateName));
        hm::ui::StateProvider::Register<Widgets::BottomMenuTabWidget>([tab] { return std::make_unique<Widgets::BottomMenuTabState>(tab); });
        Views::RegisterConstructionOverlays({.spawnSystem = &spawn, .levelMap = &levelMap, .constructions = constructions});
    }
    // The screens are unmounted first, while the models, templates and systems they use still
    // exist. The group has to be removed by hand because the default world is shared and outlives
    // the fixture, whereas the purchase system points at members of this fixture.
    void TearDown() override {
        app.Dispose();
        hm::ecs::World::Default().RemoveSystemsGroup(*group);
        UiViewTemplates::Set(nullptr);
        hm::ui::Localization::Reset();
        TearDownEconomy();
        FlowFixture::TearDown();
    }

    // Makes a shop row whose rank lives in a saved variable named after the key, such as
    // "Upgrades.Claws.rank". The key is copied and not moved into the row, because the rank's name
    // is built from it a few fields later. A rank equal to maxRank makes the row sold out.
    UpgradeDefComponent Upgrade(std::string key, std::string type, double price, int rank, int maxRank, std::string construction = "",
                                bool inBattle = true) {
        UpgradeDefComponent row{.key = key,
                                .baseVisible = true,
                                .visibleInBattle = inBattle,
                                .currentVisible = Skerrow::InlineVariable<bool>(true),
                                .rank = Saved<Skerrow::SavedVariableInt>("Upgrades." + key + ".rank"),
                                .maxRank = maxRank,
                                .type = std::move(type),
                                .requiredConstruction = std::move(construction),
                                .currentPrice = Skerrow::InlineVariable<BigDouble>(BigDouble(price))};
        row.rank->SetValue(rank);
        return row;
    }
    // Differs from Upgrade in that the price and the visibility are saved variables too, and the
    // price is a plain int in gems. With inShop false the row stays out of the gem shop but is
    // still listed on the screen of its construction.
    HardUpgradeDefComponent HardUpgrade(std::string key, int price, int rank, int maxRank, std::string construction,
                                        bool inShop = true) {
        HardUpgradeDefComponent row{.key = key,
                                    .maxRank = maxRank,
                                    .baseVisible = true,
                                    .type = "Gems",
                                    .visibleInHardShop = inShop,
                                    .requiredConstruction = std::move(construction),
                                    .rank = Saved<Skerrow::SavedVariableInt>("HardUpgrades." + key + ".rank"),
                                    .currentVisible = Saved<Skerrow::SavedVariableBool>("HardUpgrades." + key + ".currentVisible"),
                                    .currentPrice = Saved<Skerrow::SavedVariableInt>("HardUpgrades." + key + ".currentPrice")};
        row.rank->SetValue(rank);
        row.currentVisible->SetValue(true);
        row.currentPrice->SetValue(price);
        return row;
    }
    // Stores each row on an entity and publishes one lookup for the row type, so it should be
    // called once per type with the whole table; a second call would create a second lookup. TRow
    // needs a string-like key member.
    template <class TRow>
    static void AddRows(std::vector<TRow> rows) {
        hm::ecs::World& world = hm::ecs::World::Default();
        auto lookup = std::make_shared<Skerrow::KeyToEntityDictionary>();
        for (TRow& row : rows) {
            hm::ecs::Entity entity = world.CreateEntity();
            // The key is copied before the row is moved into the entity, because afterwards
            // row.key is in a moved-from state.
            const std::string key = row.key;
            entity.Set(std::move(row));
            lookup->Add(key, entity);
        }
        world.CreateEntity().Set(Skerrow::LookupComponent<TRow>{lookup});
    }
    static void AddUpgrades(std::vector<UpgradeDefComponent> rows) { AddRows(std::move(rows)); }
    static void AddHardUpgrades(std::vector<HardUpgradeDefComponent> rows) { AddRows(std::move(rows)); }

    // Wraps the page in a HostPage so that gem rows have a flow host above them. The route's
    // builder holds the host by shared pointer, which keeps the same widget alive for every
    // rebuild. The push result is not waited for; three frames run instead, so callers can read
    // the views at once.
    void Open(hm::ui::WidgetPtr page) {
        auto host = std::make_shared<HostPage>(std::move(page));
        Root().Push(hm::ui::PlainRoute({"screen"}, [host](hm::ui::BuildContext&) { return host; })).Forget();
        Frames(3);
    }
    void OpenConstruction(const std::string& key) {
        auto screen = std::make_shared<Widgets::ConstructionUpgradeWidget>();
        // The key is set before the push, because the state is created from this widget while Open
        // runs its frames.
        screen->ConstructionKey = key;
        Open(screen);
    }
    ConstructionModel& Get(const char* key) { return constructions->Get(key); }
    // The shown views of a template, front to back in layout order, by the text of one node.
    std::vector<std::string> Texts(std::string_view templateName, std::string_view node) const {
        // A text counts when both its view and the node itself are shown, so a hidden row or a
        // hidden label drops out of the list. The node must exist in the template, as it is
        // dereferenced unchecked.
        std::vector<std::string> texts;
        for (const auto& view : screen.Views())
            if (view.shown && view.templateName == templateName && view.Node(node)->shown) texts.push_back(view.Node(node)->plainText);
        return texts;
    }
    // Whether a view of the template shows its root (overlays hide theirs).
    bool RootShown(std::string_view templateName) const {
        // The first recorded node is the template's root. An overlay that hides its root is still
        // a shown view, so checking view.shown alone would not notice it.
        for (const auto& view : screen.Views())
            if (view.shown && view.templateName == templateName && !view.nodes.empty() && view.nodes.front().shown) return true;
        return false;
    }
    // The shown row of a template whose `nameNode` reads `name`.
    std::optional<hm::ui::RecordedView> RowOf(std::string_view templateName, std::string_view nameNode, const std::string& name) const {
        // The row comes back as a copy taken at this moment. After a change and a frame, ask again
        // instead of reading the old copy.
        for (const auto& view : screen.Views())
            if (view.shown && view.templateName == templateName && view.Node(nameNode)->plainText == name) return view;
        return std::nullopt;
    }
    bool Shown(const hm::ui::RecordedView& view, std::string_view node) const { return view.Node(node)->shown; }
    // Taps the shop's tab labelled `label`.
    void ClickTab(const std::string& label) {
        // All tabs share one template and one button name, so a click by name could not choose
        // between them. The tab is found by its label and its OnClick is called directly. That
        // goes around the button, which is why interactable is asserted first. A failed assertion
        // here leaves this helper, not the calling test.
        for (const auto& view : screen.Views())
            if (view.shown && view.templateName == Views::BottomMenuTabView::kTemplateName && view.Node("tabText")->plainText == label) {
                ASSERT_TRUE(view.Node("button")->interactable) << label;
                dynamic_cast<const Widgets::BottomMenuTabState&>(*view.state).Widget().OnClick();
                Frames(2);
                // Leaving at once matters twice: the frames may have changed the views being
                // walked, and falling out of the loop would reach FAIL.
                return;
            }
        FAIL() << "no tab " << label;
    }

    // Owned by the construction kit; set in SetUp.
    ECS::Code::Construction::ConstructionsModel* constructions = nullptr;
    hm::ecs::SystemsGroup* group = nullptr;
    std::shared_ptr<ECS::Code::Upgrades::UpgradePurchaseSystem> purchase;
    ECS::Code::Upgrades::UpgradePurchasedEvent purchased{"UpgradePurchasedEvent"};
    Skerrow::Globals::GlobalVariableBool bloodFlag{{.name = "AnyBlood", .customKey = ""}};
    Skerrow::Globals::GlobalVariableBool brainsFlag{{.name = "AnyBrains", .customKey = ""}};
    Skerrow::Globals::GlobalVariableBool bonesFlag{{.name = "AnyBones", .customKey = ""}};
    Skerrow::Globals::GlobalVariableBool levelRunning{{.name = "LevelRunning", .customKey = ""}};
    // Stands above levelMap, which is given its address, so it is destroyed after it.
    Skerrow::Globals::GlobalVariableBool startedLevelMap{{.name = "StartedLevelMap", .customKey = ""}};
    ECS::Code::Construction::ConstructionSpawnSystem spawn;
    ECS::Code::LevelMap::LevelMapSystem levelMap{ECS::Code::LevelMap::LevelMapSystem::Setup{.startedLevelMap = &startedLevelMap}};
};

// ---- The construction panel ----

TEST_F(ConstructionScreensTest, ThePanelLevelLockFirstThenABuildThatTakesTimeThenTheTopRank) {
    // The cases fix the order of precedence: the level lock beats everything, then a running build
    // whose time is not zero, then the top rank, and otherwise the panel is available. Shrine
    // builds in 0 seconds, so its building flag is passed over: at rank 0 it is available and at
    // rank 3 completed.
    const struct {
        const char* name;
        const char* key;
        bool building;
        int rank;
        Panel panel;
    } cases[] = {
        {"idle", "Crypt", false, 0, Panel::Available},
        {"building", "Crypt", true, 0, Panel::Building},
        {"at the top rank", "Crypt", false, 3, Panel::Completed},
        {"building in no time", "Shrine", true, 0, Panel::Available},
        {"building in no time at the top rank", "Shrine", true, 3, Panel::Completed},
        {"level-locked while building", "Keep", true, 0, Panel::LevelLocked},
        {"level-locked at the top rank", "Keep", false, 3, Panel::LevelLocked},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ConstructionModel& model = Get(c.key);
        // Every case sets both values, so a model used by an earlier case carries nothing over.
        model.Def().isBuilding->SetValue(c.building);
        model.RankVariableUnsafe().SetValue(c.rank);
        EXPECT_EQ(ConstructionState::Choose(model), c.panel);
    }
    // Mounted, the panel follows the model by itself.
    Get("Crypt").RankVariableUnsafe().SetValue(0);
    // The table left Crypt at rank 3, which would open the completed panel, so rank and flag are
    // put back before mounting.
    Get("Crypt").Def().isBuilding->SetValue(false);
    OpenConstruction("Crypt");
    EXPECT_TRUE(screen.Shows(Views::ConstructionAvailableView::kTemplateName)) << screen.Dump();
    // The variable is changed with the screen already open, and a single frame has to swap the
    // panels.
    Get("Crypt").Def().isBuilding->SetValue(true);
    Frame();
    EXPECT_FALSE(screen.Shows(Views::ConstructionAvailableView::kTemplateName));
    EXPECT_TRUE(screen.Shows(Views::ConstructionBuildingView::kTemplateName)) << screen.Dump();
}

TEST_F(ConstructionScreensTest, TheCostColumnListsEveryPriceInItsOrderOrOneFreeRow) {
    // Shrine has no price in any currency, so the column shows one "Free" row with an empty amount
    // instead of no rows.
    OpenConstruction("Shrine");
    EXPECT_EQ(Texts(Views::ConstructionCostView::kTemplateName, "costLabel"), (std::vector<std::string>{"Free"}));
    EXPECT_EQ(Texts(Views::ConstructionCostView::kTemplateName, "costAmount"), (std::vector<std::string>{""}));
    Root().Pop();
    // Half a second passes so that the popped screen is gone; otherwise Texts could pick up its
    // cost rows together with those of the next screen.
    RunFor(0.5);
    OpenConstruction("Well");
    // The column puts energy before bones. The build button over the city does the reverse and
    // shows the bones price of the same construction.
    EXPECT_EQ(Texts(Views::ConstructionCostView::kTemplateName, "costLabel"), (std::vector<std::string>{"Energy", "Bones"}));
    EXPECT_EQ(Texts(Views::ConstructionCostView::kTemplateName, "costAmount"), (std::vector<std::string>{"10", "30"}));
    // A log without errors shows that mounting both screens raised no complaint, which the text
    // checks alone would not reveal.
    EXPECT_EQ(log->Count(hm::core::LogLevel::Error), 0u) << Errors();
}

TEST_F(ConstructionScreensTest, TheRootsFollowTheBattleLocationAndWhatThePlayerCanPay) {
    // Two facts decide the result: whether a battle location is set and whether the price can be
    // paid. The roots and the buttons are checked apart because they do not go together: Arena
    // hides buildRoot, yet its begin button is still interactable. Fort shows none of the three
    // roots, not even the one for too little currency.
    const struct {
        const char* key;
        bool build, noCurrency, battle, canBuild;
    } cases[] = {
        {"Crypt", true, false, false, true},   // no battle, affordable
        {"Tower", false, true, false, false},  // no battle, too dear
        {"Arena", false, false, true, true},   // battle, affordable: both buttons work
        {"Fort", false, false, false, false},  // battle, too dear: nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        OpenConstruction(c.key);
        const auto view = screen.FindView(Views::ConstructionAvailableView::kTemplateName);
        ASSERT_TRUE(view) << screen.Dump();
        EXPECT_EQ(Shown(*view, "buildRoot"), c.build);
        EXPECT_EQ(Shown(*view, "noCurrencyRoot"), c.noCurrency);
        EXPECT_EQ(Shown(*view, "battleRoot"), c.battle);
        EXPECT_EQ(view->Node("beginConstructionButton")->interactable, c.canBuild);
        EXPECT_EQ(view->Node("battleForConstructionButton")->interactable, c.canBuild);
        Root().Pop();
        RunFor(0.5);
    }
}

TEST_F(ConstructionScreensTest, TheBuildingPanelShowsThePercentDoneAndTheTimeLeft) {
    // The arguments are the whole build time and the time left. With 3 seconds in all and 2 left,
    // 1 of 3 is done, which is 33.3 percent and is cut to 33; Progress keeps the full fraction.
    EXPECT_EQ(Widgets::ConstructionBuildingState::BuildPercent(3, 2), 33);
    EXPECT_NEAR(Widgets::ConstructionBuildingState::Progress(3, 2), 1.0f / 3.0f, 1e-6f);
    // No build time or no ranks would divide by zero: both read as full.
    EXPECT_EQ(Widgets::ConstructionBuildingState::BuildPercent(0, 0), 100);
    EXPECT_EQ(Widgets::ConstructionBuildingState::Progress(0, 0), 1.0f);
    EXPECT_EQ(Widgets::RankFill(0, 0), 1.0f);
    // Rank 1 of 4 fills a quarter.
    EXPECT_EQ(Widgets::RankFill(1, 4), 0.25f);
    // The sum is 90061 seconds, one of each unit, so a mistake in any single step of the split
    // shows up.
    const Widgets::TimeParts day = Widgets::TimeParts::Of(86400 + 3600 + 60 + 1);
    EXPECT_EQ(std::vector<std::int64_t>({day.days, day.hours, day.minutes, day.seconds}), std::vector<std::int64_t>({1, 1, 1, 1}));

    Get("Well").Def().isBuilding->SetValue(true);
    // One of Well's 3 seconds is done, which leaves 2 and gives the same 33 percent as the direct
    // call above. It is set before the screen opens.
    Get("Well").Def().buildProgressTime->SetValue(1);
    OpenConstruction("Well");
    const auto view = screen.FindView(Views::ConstructionBuildingView::kTemplateName);
    ASSERT_TRUE(view) << screen.Dump();
    EXPECT_EQ(view->Node("buildingPercent")->plainText, "Building... 33%");
    EXPECT_EQ(view->Node("buildingTime")->plainText, "2S left") << "the leading unit only";
    EXPECT_NEAR(view->Node("buildingProgressSlider")->value, 1.0f / 3.0f, 1e-6f);
}

TEST_F(ConstructionScreensTest, TheBusyBuildersPopupOffersTheCheapestBuildOrTheStandInKey) {
    auto popup = std::make_shared<Widgets::MaxBuildingWidget>();
    int finished = 0;
    popup->OnFinish = [&] { ++finished; };
    Open(popup);
    // Nothing is being built yet, so the popup has no model to describe. It falls back on the key
    // Bone_Bank, which is not among this fixture's constructions, and on a price of 0.
    EXPECT_EQ(screen.Text(Views::MaxBuildingView::kTemplateName, "maxBuildingName"), "Bone_Bank");
    EXPECT_EQ(screen.Text(Views::MaxBuildingView::kTemplateName, "maxBuildingText"), "Finish it now for 0 gems?");
    // Once a build is running, the open popup changes to it within one frame, both name and price.
    Get("Crypt").Def().isBuilding->SetValue(true);
    Frame();
    EXPECT_EQ(screen.Text(Views::MaxBuildingView::kTemplateName, "maxBuildingName"), "The Old Crypt");  // looked up by its key
    EXPECT_EQ(screen.Text(Views::MaxBuildingView::kTemplateName, "maxBuildingText"), "Finish it now for 10 gems?");
    // Finishing leaves the popup mounted, so its close button can be clicked straight afterwards.
    // The count of 1 shows that closing does not call OnFinish as well.
    ASSERT_TRUE(screen.Click(Views::MaxBuildingView::kTemplateName, "finishButton"));
    ASSERT_TRUE(screen.Click(Views::MaxBuildingView::kTemplateName, "closeButton"));  // no OnClose: only its click
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(UiEvents(), (std::vector<std::string>{"navigation max_builders/open", "click max_builders/finish",
                                                    "click max_builders/close"}));
}

// ---- The construction upgrade screen ----

TEST_F(ConstructionScreensTest, TheScreenListsThePanelThenItsUpgradesThenItsGemUpgrades) {
    OpenConstruction("Crypt");
    // Each kind of row has its own template, so walking the shown views in layout order and naming
    // each by its template gives the order on the screen. Views of other templates, such as costs,
    // are passed over.
    const std::vector<std::string> order = [&] {
        std::vector<std::string> names;
        for (const auto& view : screen.Views()) {
            if (!view.shown) continue;
            if (view.templateName == Views::ConstructionAvailableView::kTemplateName) names.push_back("panel");
            if (view.templateName == Views::ShopUpgradeView::kTemplateName) names.push_back(view.Node("upgradeName")->plainText);
            if (view.templateName == Views::HardShopUpgradeView::kTemplateName) names.push_back(view.Node("hardUpgradeName")->plainText);
        }
        return names;
    }();
    // Rows of other constructions stay out; an upgrade hidden in battle still belongs here.
    EXPECT_EQ(order, (std::vector<std::string>{"panel", "Claws", "Hidden_Claws", "Vault", "Hidden_Vault"}));
    EXPECT_EQ(UiEvents().front(), "navigation construction/open");
    Root().Pop();
    // The close event is read after the pop has had time to finish.
    RunFor(0.5);
    EXPECT_EQ(UiEvents().back(), "navigation construction/close");
    OpenConstruction("Shrine");  // nothing of its own: the panel and the spacer only
    EXPECT_TRUE(screen.Shows(Views::ConstructionAvailableView::kTemplateName));
    EXPECT_EQ(ShownCount(Views::ShopUpgradeView::kTemplateName) + ShownCount(Views::HardShopUpgradeView::kTemplateName), 0u);
}

// ---- The city overlays ----

TEST_F(ConstructionScreensTest, TheOverlaysFollowTheModelAndHideOnTheLevelMap) {
    // The five overlays cover the four kinds, with two build buttons so that one can vanish while
    // the other stays. Each is tied to a construction in the state it needs: Keep is locked, and
    // Crypt is set building below for the progress overlay.
    Open(std::make_shared<hm::ui::Stack>(std::vector<hm::ui::WidgetPtr>{
        std::make_shared<Widgets::ConstructionNameWidget>("Well"), std::make_shared<Widgets::ConstructionBuildButtonWidget>("Well"),
        std::make_shared<Widgets::ConstructionLockWidget>("Keep"), std::make_shared<Widgets::ConstructionProgressWidget>("Crypt"),
        std::make_shared<Widgets::ConstructionBuildButtonWidget>("Arena")}));
    Get("Crypt").Def().isBuilding->SetValue(true);
    Frame();
    EXPECT_EQ(Texts(Views::ConstructionBuildButtonView::kTemplateName, "priceText"),
              (std::vector<std::string>{"30 Bones", "50 Blood"}));  // bones before energy
    EXPECT_TRUE(RootShown(Views::ConstructionNameView::kTemplateName));
    EXPECT_EQ(screen.Text(Views::ConstructionLockView::kTemplateName, "constructionLockText"), "Unlocks at level 5");
    EXPECT_TRUE(RootShown(Views::ConstructionProgressView::kTemplateName));

    // This is the flag levelMap was given at construction. Raising it must hide the root of each
    // kind of overlay within a frame, without unmounting anything.
    startedLevelMap.SetValue(true);
    Frame();
    for (const char* overlay : {Views::ConstructionNameView::kTemplateName, Views::ConstructionBuildButtonView::kTemplateName,
                                Views::ConstructionLockView::kTemplateName, Views::ConstructionProgressView::kTemplateName})
        EXPECT_FALSE(RootShown(overlay)) << overlay;
    // Lowering the flag brings the overlays back. Well's rank changes in the same frame, so just
    // Arena's price of 50 Blood is left among the build buttons.
    startedLevelMap.SetValue(false);
    Get("Well").RankVariableUnsafe().SetValue(1);  // built: no build button any more
    Frame();
    EXPECT_EQ(Texts(Views::ConstructionBuildButtonView::kTemplateName, "priceText"), (std::vector<std::string>{"50 Blood"}));
    EXPECT_TRUE(RootShown(Views::ConstructionLockView::kTemplateName));
}

// ---- The upgrades shop ----

TEST_F(ConstructionScreensTest, TheShopListsOneCurrencyInBattleOpenRowsFirstAndSwitchesTabs) {
    auto shop = std::make_shared<Widgets::ShopWidget>();
    Open(shop);
    // Bones has no tab here, and no upgrade row in this fixture is priced in it.
    EXPECT_EQ(Texts(Views::BottomMenuTabView::kTemplateName, "tabText"), (std::vector<std::string>{"Blood", "Brains", "Gems"}));
    // Hidden_Claws is not sold in battle; Hide is sold out and comes last.
    EXPECT_EQ(Texts(Views::ShopUpgradeView::kTemplateName, "upgradeName"),
              (std::vector<std::string>{"Claws", "Teeth", "Fangs", "Hide"}));
    // The Blood rows above keep their table order, not a price order: Teeth at 2000 stands before
    // Fangs at 600. Switching tabs replaces the whole list, so Cunning is the single Brains row
    // left.
    ClickTab("Brains");
    EXPECT_EQ(Texts(Views::ShopUpgradeView::kTemplateName, "upgradeName"), (std::vector<std::string>{"Cunning"}));
    EXPECT_EQ(UiEvents().back(), "click upgrades/tab_brains");
    ClickTab("Gems");
    // The chosen type is read from the mounted state itself, to show that the filter moved along
    // with the visible rows.
    const auto& state = dynamic_cast<const Widgets::ShopState&>(*screen.FindView(Views::ShopView::kTemplateName)->state);
    EXPECT_EQ(state.FilteredUpgradeType(), "Gems");
    // Hidden_Vault is kept out of the shop, and the sold out Deep_Veins follows Vault.
    EXPECT_EQ(Texts(Views::HardShopUpgradeView::kTemplateName, "hardUpgradeName"), (std::vector<std::string>{"Vault", "Deep_Veins"}));
    EXPECT_EQ(ShownCount(Views::ShopUpgradeView::kTemplateName), 0u);
}

TEST_F(ConstructionScreensTest, TheGemsTabReportsItselfAfterTheSwitch) {
    Open(std::make_shared<Widgets::ShopWidget>());
    ClickTab("Gems");
    const std::vector<std::string> events = UiEvents();
    // The click is reported under the shop's name first, and the gem panel then announces its own
    // opening. Brains and Blood have no panel of their own to announce.
    EXPECT_EQ(events, (std::vector<std::string>{"navigation upgrades/open", "click upgrades/tab_gems", "navigation hard_upgrades/open"}));
    EXPECT_TRUE(screen.Shows(Views::HardShopUpgradeView::kTemplateName));
}

TEST_F(ConstructionScreensTest, ARowShowsWhetherThePlayerCanPayOrStoreThePrice) {
    Open(std::make_shared<Widgets::ShopWidget>());  // Blood 500, limit 1000
    // One root is expected per row. Teeth can't be paid either, as 500 is less than 2000, but the
    // limit of 1000 takes precedence, so it shows the capacity root and not the currency one. The
    // slider is the amount held over the price, capped at 1: Fangs gives 500 / 600, Teeth 500 /
    // 2000.
    const struct {
        const char* row;
        bool purchase, noCurrency, capacity, soldOut;
        float slider;
    } cases[] = {
        {"Claws", true, false, false, false, 1.0f},      // 40 of 500
        {"Fangs", false, true, false, false, 500.0f / 600.0f},
        {"Teeth", false, false, true, false, 0.25f},     // 2000 beyond the limit
        {"Hide", false, false, false, true, 0.0f},       // sold out
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        for (const auto& view : screen.Views()) {
            if (!view.shown || view.templateName != Views::ShopUpgradeView::kTemplateName || view.Node("upgradeName")->plainText != c.row)
                continue;
            EXPECT_EQ(Shown(view, "purchaseRoot"), c.purchase);
            EXPECT_EQ(Shown(view, "noCurrencyRoot"), c.noCurrency);
            EXPECT_EQ(Shown(view, "capacityTooLowRoot"), c.capacity);
            EXPECT_EQ(Shown(view, "soldOutRoot"), c.soldOut);
            EXPECT_EQ(Shown(view, "buttonsPanel"), !c.soldOut);
            EXPECT_NEAR(view.Node("priceProgressSlider")->value, c.slider, 1e-6f);
        }
    }
    // An exact price is a full slider.
    EXPECT_EQ(Widgets::ShopUpgradeState::PriceProgress(false, BigDouble(600), BigDouble(600)), 1.0f);
    // The product is 1e600, far beyond the range of a double, so the ratio has to be capped
    // without first overflowing into a plain number.
    EXPECT_EQ(Widgets::ShopUpgradeState::PriceProgress(false, BigDouble(1e300) * BigDouble(1e300), BigDouble(1)), 1.0f);
    // A price of zero reads as an empty slider, whereas a build time of zero reads as full
    // progress.
    EXPECT_EQ(Widgets::ShopUpgradeState::PriceProgress(false, BigDouble(5), BigDouble(0)), 0.0f);
}

// ---- The gem upgrades panel ----

TEST_F(ConstructionScreensTest, AGemRowShortOfGemsStillStartsThePurchaseFlow) {
    // One gem short of Vault's price of 50.
    gemsAmount.SetValue(49);
    Open(std::make_shared<Widgets::HardShopPanelWidget>());
    const auto view = RowOf(Views::HardShopUpgradeView::kTemplateName, "hardUpgradeName", "Vault");
    ASSERT_TRUE(view) << screen.Dump();
    EXPECT_TRUE(Shown(*view, "noCurrencyRoot"));
    EXPECT_FALSE(Shown(*view, "purchaseRoot"));
    ASSERT_TRUE(screen.Click("noCurrencyButton"));  // the one shown: Deep_Veins is sold out
    // The request reaches the host although the gems don't cover the price, so dealing with the
    // shortage is left to the purchase flow and not to the row.
    EXPECT_EQ(HostPageState::purchases, (std::vector<std::string>{"Vault"}));
    EXPECT_EQ(UiEvents(), (std::vector<std::string>{"navigation hard_upgrades/open", "click hard_shop/purchase"}));
    // Holding exactly the price is enough. The row is looked up again because the earlier view is
    // a copy from before this frame.
    gemsAmount.SetValue(50);
    Frame();
    EXPECT_TRUE(Shown(*RowOf(Views::HardShopUpgradeView::kTemplateName, "hardUpgradeName", "Vault"), "purchaseRoot"));
}

// The city's labels, the construction screens and the shop look names up as "CONSTRUCTION_<key>"
// and "UPGRADE_<key>" (and a line of what each does): a row without its texts shows its bare key.
// The list's last spacer keeps the rows clear of the bottom edge's notch or home bar, not the top's.
TEST(ConstructionUpgradeScreenInset, TheSpacerFollowsTheBottomInsetOnly) {
    // BottomInset takes no screen argument, so the engine has to exist before the call, and the
    // size and safe area are set on its screen.
    hm::engine::Engine engine(hm::engine::EngineOptions{}, std::make_unique<hm::engine::HeadlessBackend>());
    hm::engine::Screen& screen = engine.GetScreen();
    screen.SetSize(1080, 1920);
    const float scale = hm::ui::CanvasScale(1080.0f, 1920.0f);
    // The safe area is given as x, y, width and height, with y counted up from the bottom edge. In
    // the second case 60 pixels lie below it and 1920 - 60 - 1740 = 120 above. The expected inset
    // is divided by the canvas scale, as the layout works in canvas units and not pixels.
    const struct {
        hm::engine::Rect safe;
        float bottomPixels;
    } cases[] = {
        {{0.0f, 0.0f, 1080.0f, 1920.0f}, 0.0f},
        {{0.0f, 60.0f, 1080.0f, 1740.0f}, 60.0f},  // bottom 60, top 120
        {{0.0f, 0.0f, 1080.0f, 1800.0f}, 0.0f},    // a notch at the top only
    };
    for (const auto& c : cases) {
        screen.SetSafeArea(c.safe);
        EXPECT_FLOAT_EQ(Widgets::ConstructionUpgradeState::BottomInset(), c.bottomPixels / scale) << c.safe.y << " " << c.safe.height;
    }
}

TEST(ConstructionScreensShippedContent, EveryConstructionAndUpgradeRowHasANameAndADescription) {
    // Reads the real asset tables instead of the fixture's rows. A file that can't be opened gives
    // the parser empty input, which makes it throw and fails the test.
    const auto read = [](const char* path) { return nlohmann::json::parse(std::ifstream(std::string(HM_ASSETS_DIR) + path)); };
    const nlohmann::json localization = read("/tables/Localization.json");
    std::set<std::string> texts;
    // A key whose English text is absent or empty is left out of the set, so it counts as having
    // no text.
    for (const auto& row : localization["items"])
        if (!row.value("english", "").empty()) texts.insert(row["key"].get<std::string>());
    // Both upgrade tables use the same prefix, so an upgrade and a gem upgrade with equal keys
    // would share their texts.
    const struct {
        const char *table, *prefix;
    } tables[] = {{"/tables/Constructions.json", "CONSTRUCTION_"},
                  {"/tables/Upgrades.json", "UPGRADE_"},
                  {"/tables/HardUpgrades.json", "UPGRADE_"}};
    for (const auto& t : tables) {
        const nlohmann::json rows = read(t.table)["items"];
        // An empty table would let the loop below pass without checking anything.
        ASSERT_FALSE(rows.empty()) << t.table;
        for (const auto& row : rows) {
            const std::string key = row["key"].get<std::string>();
            // Expectations rather than assertions, so one run reports each row that lacks a text.
            // For a key K in the first table, the two texts are CONSTRUCTION_K and
            // CONSTRUCTION_DESC_K.
            EXPECT_TRUE(texts.contains(t.prefix + key)) << t.table << ": " << key;
            EXPECT_TRUE(texts.contains(std::string(t.prefix) + "DESC_" + key)) << t.table << ": " << key;
        }
    }
}

}  // namespace
}  // namespace BWK::Hollowmere::UI::Code
