// The main menu's HUD over models and systems made in code, with the game's templates: which
// controls each game state shows, the read-outs' texts and blinks, the chapter numerals, the
// toast and rank-up batches, the play button's throttle and the zombie selector's reload fill.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/field/autospawn/AutoSpawnSystems.h"
#include "battle/field/levelmap/LevelMapSystem.h"
#include "battle/field/ranks/RankUpSystem.h"
#include "battle/field/spawn/ZombieTypeSystem.h"
#include "data/localization/BindingsLocalizationProvider.h"
#include "foundation/ecs/KeyToEntityDictionary.h"
#include "foundation/ecs/LookupFilter.h"
#include "meta/economy/CurrenciesModel.h"
#include "meta/world/LevelMapEvents.h"
#include "meta/world/TREVariables.h"
#include "platform/core/Log.h"
#include "platform/ecs/World.h"
#include "platform/tasks/Scheduler.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/backends/RecordingBackend.h"
#include "platform/ui/core/StateProvider.h"
#include "platform/ui/core/UiRuntime.h"
#include "platform/ui/layout/Layouts.h"
#include "platform/ui/core/ViewPanel.h"
#include "platform/ui/views/TemplateLibrary.h"
#include "tests/meta/progression/CardTestKit.h"
#include "ui/app/modules/CoreUiModules.h"
#include "ui/app/modules/PendingScreens.h"
#include "ui/app/widgets/CurrencyStates.h"
#include "ui/app/widgets/CurrencyViews.h"
#include "meta/ad_offers/AdChestSystem.h"
#include "ui/menu/main_menu/MainMenuBonusChest.h"
#include "ui/menu/main_menu/MainMenuRegistration.h"
#include "ui/menu/main_menu/MainMenuStates.h"
#include "ui/app/drops/DropWidgets.h"
#include "ui/menu/main_menu/MainMenuViews.h"
#include "ui/menu/main_menu/WorldLayers.h"

namespace BWK::Hollowmere::UI::Code::Widgets {
namespace {

using ECS::Code::ZombieCollection::ZombieCardRarity;
using Skerrow::Globals::GlobalVariableBool;
using Skerrow::Globals::GlobalVariableInt;
using Skerrow::Globals::GlobalVariableListInt;
using Skerrow::Globals::GlobalVariableListString;
using Skerrow::Globals::GlobalVariableString;
using Skerrow::Numeric::BigDouble;

constexpr float kFrame = 1.0f / 60.0f;  // seconds
// The HUD's main template, used as the default of View() and as the view that Node() and Text()
// search.
constexpr const char* kMenu = "MainMenuView";

// Makes a global that starts at its type's default. Those needing another start, such as
// `location` or `spawnCost`, are written out by hand in the fixture.
template <class T>
T Global(const char* name) {
    return T{{.name = name, .customKey = ""}};
}

// The whole HUD mounted on its own (no root flow around it) over a card deck of three cards and a
// fourth empty slot, an energy currency, the campaign row "Location" and a tuning row.
class MainMenuTest : public ECS::Code::testing::CardTest {
protected:
    // Builds from the bottom up: card and currency models, the world's rows, the systems over
    // them, the computed game state, and last the widget states that point at all of these.
    // Nothing is mounted yet; a test sets its starting values and then calls Show().
    void SetUp() override {
        CardTest::SetUp();
        hm::ui::StateProvider::Reset();
        // Three cards and one empty slot, so the selector has to skip a slot and not merely draw
        // four buttons.
        deck->SetValue({"Zombie", "Runner", "Brute", ""});
        auto brute = ECS::Code::testing::CardRow("Brute", ZombieCardRarity::Epic, 1, 30);
        brute.requiredLevel = 5;  // locked in the deck until level 5
        // The last argument is the card's energy cost: 10, 0 and 30. The deck test derives its
        // reload fills from these numbers.
        cards = &BuildCards({ECS::Code::testing::CardRow("Zombie", ZombieCardRarity::Common, 1, 10),
                             ECS::Code::testing::CardRow("Runner", ZombieCardRarity::Rare, 1, 0), brute});
        // The row's amount points at `energy`, so a test that sets the variable changes the
        // balance the currencies model reports.
        currencyTable = ECS::Code::testing::TableOf<ECS::Code::Currencies::CurrencyDataTable>(
            "Currencies", {{.key = "Energy", .amount = &energy, .baseVisible = true, .hasLimit = true,
                            .baseLimit = BigDouble(100), .type = "Energy"}});
        currencies = std::make_unique<ECS::Code::Currencies::CurrenciesModel>(
            ECS::Code::Models::TableProperty<ECS::Code::Currencies::CurrencyDataTable>(currencyTable.get(), &abVariant, {}));
        currencies->SetName("Currencies");
        currencies->Initialize();

        hm::ecs::World& world = hm::ecs::World::Default();
        auto lookup = std::make_shared<Skerrow::KeyToEntityDictionary>();
        hm::ecs::Entity row = world.CreateEntity();
        // `currentIndex` points at the fixture's `locationIndex`; setting that variable is how the
        // tests move to another chapter.
        row.Set(ECS::Code::Locations::LocationDefComponent{.key = "Location", .energyKey = "Energy", .currentIndex = &locationIndex});
        lookup->Add("Location", row);
        world.CreateEntity().Set(Skerrow::LookupComponent<ECS::Code::Locations::LocationDefComponent>{lookup});
        world.CreateEntity().Set(ECS::Code::TREVariables::TREVariablesComponent{.useZombieCollection = true});
        // Refreshed once the rows are in place, before any system or widget looks them up.
        world.Refresh();

        // The rank names double as the texts expected by the rank-up test, which sends them
        // through `rankUpEvent` itself and does not raise the zombie count to 10 or 25.
        ranks.MutableItems().push_back({.key = "Rank_1", .activeZombies = 10, .nameKey = "Rank_Name_1"});
        ranks.MutableItems().push_back({.key = "Rank_2", .activeZombies = 25, .nameKey = "Rank_Name_2"});
        ranksModel = std::make_unique<ECS::Code::Progression::RanksModel>(
            ECS::Code::Models::TableProperty<ECS::Code::Progression::RanksDataTable>(&ranks, &abVariant, {}));
        ranksModel->SetName("Ranks");
        ranksModel->Initialize();
        rankUp = std::make_unique<ECS::Code::Progression::RankUpSystem>(ECS::Code::Progression::RankUpSystem::Setup{
            .ranks = ranksModel.get(), .levelCurrentZombieCount = &zombies, .levelRunning = &levelRunning, .rankUpEvent = &rankUpEvent});
        levelMap = std::make_unique<ECS::Code::LevelMap::LevelMapSystem>(
            ECS::Code::LevelMap::LevelMapSystem::Setup{.startedLevelMap = &startedLevelMap});
        // Shares `selectedType` and `changeAction` with the selector's buttons: a tap on a card
        // ends up in this variable, and the buttons read it back to know which one is selected.
        zombieType = std::make_unique<ECS::Code::ZombieSpawn::ZombieTypeSystem>(ECS::Code::ZombieSpawn::ZombieTypeSystem::Setup{
            .zombieCardsModel = cards, .zombieDeck = deck.get(), .zombieType = &selectedType, .spawnCost = &spawnCost,
            .changeActionOnClickTypeEvent = &changeAction});
        // "Zombie" is selected from the start, so its deck button refuses taps until another card
        // or another tap action takes over.
        selectedType.SetValue("Zombie");

        gameState = hm::reactive::Computed<ECS::Code::GameState>(
            hm::reactive::Lifetime::Eternal(),
            std::function<ECS::Code::GameState()>([this] {
                // The state is worked out from three flags and not set directly, so tests steer it
                // through them. A change of any of the three shows in `gameState` at the next
                // read.
                return MainMenuModule::ComputeGameState(levelRunning.Value(), startedLevelMap.Value(), cityLoaded.Value());
            }));
        // Designated initializers have to follow the order in which MainMenuInputs declares its
        // fields, so a new input goes in at its declared place. The pointers lead to fixture
        // members and must stay valid until TearDown has unmounted the HUD. Missions and
        // leaderboard report themselves as working, which leaves their buttons' visibility to the
        // game flags alone.
        MainMenuInputs in{.gameState = &gameState,
                          .levelRunning = &levelRunning,
                          .cityLoaded = &cityLoaded,
                          .levelMapSystem = levelMap.get(),
                          .location = &location,
                          .currencies = [this] { return currencies.get(); },
                          .startLevelEvent = &startLevelEvent,
                          .levelCurrentHumansCount = &humans,
                          .levelTotalHumansCount = &totalHumans,
                          .levelCurrentZombieCount = &zombies,
                          .levelCurrentBonesCount = &bones,
                          .secondsLeft = &secondsLeft,
                          .secondsTotal = &secondsTotal,
                          .zombieLeft = &zombieLeft,
                          .zombieTotal = &zombieTotal,
                          .rankUpSystem = rankUp.get(),
                          .rankUpEvent = &rankUpEvent,
                          .megaKnightEnabled = &megaKnightEnabled,
                          .zombieCards = cards,
                          .anyUpgradeAvailable = &anyUpgrade,
                          .displayName = &displayName,
                          .playerId = &playerId,
                          .dailyMissionsWorking = [] { return true; },
                          .leaderboardWorking = [] { return true; },
                          .zombieTypeSystem = zombieType.get(),
                          .zombieSpawnRejectedEvent = &rejected,
                          .showTapToSpawnZombieTutorial = &tutorial,
                          .actionOnClickType = &actionOnClick,
                          .constructionKeys = &constructionKeys,
                          .dropGuids = &dropGuids,
                          .locationDropGuids = &locationDropGuids,
                          .levelMapHashList = &levelMapHashes,
                          .levelMapPlaneList = &levelMapPlanes,
                          .unitKeyList = &unitKeys,
                          .autoSpawnSystem = &autoSpawn,
                          .mainMenuView = View<Views::MainMenuView>(),
                          .headerView = View<Views::MainMenuHeaderPanelView>("MainMenuHeaderView"),
                          .zombieTypeView = View<Views::ZombieTypeView>("ZombieTypeView"),
                          .levelMapLabelView = View<Views::LevelMapLabelView>("LevelMapLabelView"),
                          .unitNameView = View<Views::UnitNameView>("UnitNameView")};
        // The two bonus chest inputs are added before `in` is handed to RegisterMainMenuStates, so
        // the states are registered with a complete set.
        in.adChestEvent = &adChest;
        in.bonusChestView = View<Views::MainMenuBonusChestView>(Views::MainMenuBonusChestView::kTemplateName);
        RegisterMainMenuStates(in);
        const auto limited = View<Views::CurrencyView>(Views::CurrencyView::kLimitedTemplate);
        const auto unlimited = View<Views::CurrencyView>(Views::CurrencyView::kUnlimitedTemplate);
        // The state is given both templates, one for currencies with a limit and one for those
        // without. Energy has a limit of 100 in the table above.
        hm::ui::StateProvider::Register<CurrencyWidget>(
            [this, limited, unlimited] { return std::make_unique<CurrencyState>(limited, unlimited, *currencies); });
        // The model is dereferenced when the state is built, so `currencies` has to exist for as
        // long as widgets can be mounted.
        hm::ui::StateProvider::Register<CurrencyPanelWidget>([this] { return std::make_unique<CurrencyPanelState>(*currencies); });
        hm::ui::StateProvider::Register<HardCurrencyWidget>([] { return std::make_unique<PendingScreenState>("HardCurrencyWidget", ""); });
    }
    // The order matters: the HUD is disposed and given one whole frame to unmount while its models
    // still exist. The process-wide registrations, tweens and tasks are cleared next, so none of
    // them runs on into the following test, and only then do the currencies and the world go.
    void TearDown() override {
        app.Dispose();
        Frame();
        hm::ui::StateProvider::Reset();
        hm::tween::TweenRunner::Default().KillAll();
        hm::tasks::Scheduler::ResetForTests();
        currencies.reset();
        hm::ecs::World::ResetDefault();
        CardTest::TearDown();
    }

    // Wraps a template of the library as a reference typed for the view class that will be bound
    // to it. The name defaults to the main menu's template, which is why the call for MainMenuView
    // passes none.
    template <class TView>
    hm::ui::ViewReference View(const char* name = kMenu) {
        return hm::ui::ViewReference::Of<TView>(views.Get(name));
    }
    // Mounts the HUD and runs one frame, so the globals a test has set beforehand are already in
    // the first picture.
    void Show() {
        ui.Panel().RunApp(std::make_shared<MainMenuWidget>(), app.Lifetime());
        Frame();
    }
    // One step of the game loop at a fixed 1/60 s. Tasks and tweens advance first, then queued
    // events and changed globals are delivered, and the UI comes last so that it draws what the
    // same frame has produced. With the UI earlier, each check would see the state of the frame
    // before.
    void Frame() {
        clock.deltaTime = kFrame;
        clock.unscaledDeltaTime = kFrame;
        clock.frameCount += 1;
        hm::tasks::Scheduler::Update(clock);
        hm::tween::TweenRunner::Default().Update(kFrame, kFrame);
        Skerrow::Globals::GlobalsUpdater::ProcessFrameEnd();
        ui.Frame(kFrame);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    // Returns a copy, because the node belongs to `view`, which ends with this call. Where a name
    // occurs more than once in the template, tests that need a later one walk the nodes
    // themselves.
    std::optional<hm::ui::RecordedNode> Node(const char* name) const {
        const auto view = screen.FindView(kMenu);
        const hm::ui::RecordedNode* node = view ? view->Node(name) : nullptr;
        return node ? std::optional<hm::ui::RecordedNode>(*node) : std::nullopt;
    }
    // A missing node counts as hidden, so a misspelt name passes an EXPECT_FALSE unnoticed.
    bool Shown(const char* name) const {
        const auto node = Node(name);
        return node && node->shown;
    }
    std::string Text(const char* name) const { return screen.Text(kMenu, name); }
    // Goes from the mounted root state to its controls panel. It needs Show() to have run, since
    // neither cast is checked.
    MainMenuControlsPanelState& Controls() const {
        auto* root = dynamic_cast<MainMenuState*>(FindState("MainMenuState"));
        return *dynamic_cast<MainMenuControlsPanelState*>(root->ControlsPanel());
    }
    // Matches a part of the type name and returns the first hit in view order. The views hand out
    // const states, hence the cast for tests that press buttons.
    hm::ui::State* FindState(const std::string& type) const {
        for (const auto& view : screen.Views())
            if (view.state && view.state->TypeName().find(type) != std::string::npos) return const_cast<hm::ui::State*>(view.state);
        return nullptr;
    }
    // The reload fill of the deck button of `card`; -1 when none is shown.
    float ReloadFill(const std::string& card) const {
        // Each deck button is a view of its own, so the search runs over all views and picks the
        // one whose state stands for the card. A fill lies between 0 and 1, which keeps -1 free to
        // mean that no button was found.
        for (const auto& view : screen.Views())
            if (const auto* type = dynamic_cast<const ZombieTypeState*>(view.state); type && type->ZombieType() == card)
                return view.Node("reloadingImage")->fillAmount;
        return -1;
    }
    // Counts the captured error records that contain the given text. Repeats count separately,
    // which lets the play button test use the number as a count of requests.
    size_t Errors(const std::string& part) const {
        size_t count = 0;
        for (const auto& record : log->Records())
            if (record.level == hm::core::LogLevel::Error && record.message.find(part) != std::string::npos) ++count;
        return count;
    }

    // Declared before the fixture's other members, so it captures what they log while being built
    // and is still there when they are destroyed.
    hm::core::ScopedLogCapture log;
    hm::tasks::FrameTime clock;
    GlobalVariableBool levelRunning = Global<GlobalVariableBool>("LevelRunning");
    GlobalVariableBool cityLoaded = Global<GlobalVariableBool>("CityLoaded");
    GlobalVariableBool startedLevelMap = Global<GlobalVariableBool>("StartedLevelMap");
    GlobalVariableBool megaKnightEnabled = Global<GlobalVariableBool>("MegaKnightEnabled");
    GlobalVariableBool anyUpgrade = Global<GlobalVariableBool>("AnyUpgradeAvailable");
    GlobalVariableBool tutorial = Global<GlobalVariableBool>("ShowTapToSpawnZombieTutorial");
    GlobalVariableString location{{.name = "LocationKey", .customKey = "", .defaultValue = "Location"}};
    GlobalVariableString displayName = Global<GlobalVariableString>("DisplayName");
    GlobalVariableString playerId = Global<GlobalVariableString>("PlayerId");
    GlobalVariableString selectedType = Global<GlobalVariableString>("ZombieType");
    GlobalVariableInt humans = Global<GlobalVariableInt>("LevelCurrentHumansCount");
    GlobalVariableInt totalHumans = Global<GlobalVariableInt>("LevelTotalHumanCount");
    GlobalVariableInt zombies = Global<GlobalVariableInt>("LevelCurrentZombieCount");
    GlobalVariableInt bones = Global<GlobalVariableInt>("LevelCurrentBonesCount");
    GlobalVariableInt secondsLeft = Global<GlobalVariableInt>("SecondsLeft");
    GlobalVariableInt secondsTotal = Global<GlobalVariableInt>("SecondsTotal");
    GlobalVariableInt zombieLeft = Global<GlobalVariableInt>("ZombieLeft");
    GlobalVariableInt zombieTotal = Global<GlobalVariableInt>("ZombieTotal");
    GlobalVariableInt actionOnClick = Global<GlobalVariableInt>("CurrentActionOnClickType");
    Skerrow::Globals::GlobalVariableBigDouble energy{{.name = "Energy", .customKey = "", .defaultValue = BigDouble(0)}};
    // Starts at 10, the same as the cost of the "Zombie" card that SetUp selects.
    Skerrow::Globals::GlobalVariableBigDouble spawnCost{{.name = "SpawnCost", .customKey = "", .defaultValue = BigDouble(10)}};
    GlobalVariableListString constructionKeys = Global<GlobalVariableListString>("ActiveConstructionKeys");
    GlobalVariableListString dropGuids = Global<GlobalVariableListString>("UnitDropGuids");
    GlobalVariableListString locationDropGuids = Global<GlobalVariableListString>("LocationDropGuids");
    GlobalVariableListString unitKeys = Global<GlobalVariableListString>("BattleUnitKeys");
    GlobalVariableListInt levelMapHashes = Global<GlobalVariableListInt>("LevelMapUnitKeys");
    GlobalVariableListInt levelMapPlanes = Global<GlobalVariableListInt>("LevelPlaneKeys");
    ECS::Code::LevelMap::LevelMapStartLevelEvent startLevelEvent{"LevelMapStartLevelEvent"};
    ECS::Code::Progression::RankUpEvent rankUpEvent{"RankUpEvent"};
    ECS::Code::ZombieSpawn::ZombieSpawnRejectedEvent rejected{"ZombieSpawnRejectedEvent"};
    ECS::Code::AdOffers::AdChestEvent adChest{"AdChestEvent"};
    ECS::Code::ZombieSpawn::ChangeActionOnClickTypeEvent changeAction{"ChangeActionOnClickTypeEvent"};
    // Table, model and system are declared in this order because each holds a pointer to the one
    // before; reverse destruction then takes the system down first.
    ECS::Code::Progression::RanksDataTable ranks;
    std::unique_ptr<ECS::Code::Progression::RanksModel> ranksModel;
    std::unique_ptr<ECS::Code::Progression::RankUpSystem> rankUp;
    std::unique_ptr<ECS::Code::LevelMap::LevelMapSystem> levelMap;
    std::unique_ptr<ECS::Code::ZombieSpawn::ZombieTypeSystem> zombieType;
    ECS::Code::ZombieSpawn::AutoSpawnZombiesSystem autoSpawn;
    std::unique_ptr<ECS::Code::Currencies::CurrencyDataTable> currencyTable;
    std::unique_ptr<ECS::Code::Currencies::CurrenciesModel> currencies;
    // Owned by the base fixture, which builds the cards, so it is not released here.
    ECS::Code::ZombieCollection::ZombieCardsModel* cards = nullptr;
    hm::reactive::Computed<ECS::Code::GameState> gameState;
    hm::ui::TemplateLibrary views = hm::ui::TemplateLibrary::FromFolder(HM_ASSETS_DIR "/views");
    hm::ui::UiRuntime ui;
    hm::ui::RecordingBackend screen{ui};
    // Ends in TearDown, not with the fixture, so that the HUD can still run its closing frame.
    hm::reactive::LifetimeController app;
};

TEST_F(MainMenuTest, EachGameStateShowsItsControls) {
    using ECS::Code::GameState;
    // One row per game state: the three flags that lead to it and the controls expected on screen.
    // Whatever is in `gated` but not in `shown` must be hidden.
    struct Case {
        bool running, levelMap, city;
        GameState state;
        std::vector<const char*> shown;  // of the controls with a game-state rule
    };
    const std::vector<const char*> gated{"contentPlayRoot", "contentLevelMapRoot", "contentCityRoot", "levelBarRoot",
                                         "timeLeftRoot",    "zombieLeftRoot",      "feedbackRoot",    "selectorRoot"};
    // The HUD stays mounted from row to row, so each row also checks that the controls of the
    // previous state disappear. Going from level map to battle, for example, must remove the play
    // and city buttons.
    const std::vector<Case> cases{
        {false, false, false, GameState::Loading, {}},
        {false, false, true, GameState::City, {"contentLevelMapRoot"}},
        {false, true, true, GameState::LevelMap, {"contentPlayRoot", "contentCityRoot"}},
        {true, true, false, GameState::Battle, {"levelBarRoot", "timeLeftRoot", "zombieLeftRoot", "feedbackRoot", "selectorRoot"}},
    };
    humans.SetValue(3);
    // The time and zombie totals are above zero because a total of zero hides its read-out in any
    // state. With 60 and 20 set, only the game state can hide them.
    secondsTotal.SetValue(60);
    secondsLeft.SetValue(45);
    zombieTotal.SetValue(20);
    zombieLeft.SetValue(12);
    Show();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        levelRunning.SetValue(c.running);
        startedLevelMap.SetValue(c.levelMap);
        cityLoaded.SetValue(c.city);
        Frame();
        // Checked first, as the expectations below mean nothing if the flags lead to another
        // state.
        ASSERT_EQ(gameState.Value(), c.state);
        for (const char* control : gated) {
            // Compared as strings, since two `const char*` with the same text need not be the same
            // pointer.
            const bool expected = std::find_if(c.shown.begin(), c.shown.end(), [&](const char* s) { return std::string(s) == control; }) != c.shown.end();
            EXPECT_EQ(Shown(control), expected) << control;
        }
        // Always there: statistics, settings, store and shop.
        for (const char* control : {"statsButton", "settingsButton", "storeButton", "shopButton"}) EXPECT_TRUE(Shown(control)) << control;
        // The champion, missions and leaderboard buttons follow the two flags, not the state.
        const bool where = c.city || c.levelMap;
        auto& controls = Controls();
        // `megaKnightEnabled` is still false, so the button stays away even where the flags would
        // allow it.
        EXPECT_EQ(dynamic_cast<MainMenuMegaKnightButtonState*>(controls.MegaKnightButton())->Visible(), false) << "feature off";
        // In the battle row the level map flag is still set, so `where` is true and these two
        // buttons remain visible.
        EXPECT_EQ(dynamic_cast<MainMenuDailyMissionsButtonState*>(controls.DailyMissionsButton())->Visible(), where);
        EXPECT_EQ(dynamic_cast<MainMenuLeaderboardButtonState*>(controls.LeaderboardButton())->Visible(), where);
        // This button does follow the state. In the battle row it is hidden, although missions and
        // leaderboard are visible there.
        EXPECT_EQ(dynamic_cast<MainMenuZombieCardsButtonState*>(controls.ZombieCardsButton())->Visible(),
                  c.state == GameState::City || c.state == GameState::LevelMap);
    }
    // In battle with the city flag still set, the champion button shows (no game-state rule).
    megaKnightEnabled.SetValue(true);
    // The last row left `levelRunning` on, and a running level outranks the city flag: the state
    // stays Battle while the champion button gets the flag it looks for.
    cityLoaded.SetValue(true);
    Frame();
    EXPECT_EQ(gameState.Value(), GameState::Battle);
    EXPECT_TRUE(dynamic_cast<MainMenuMegaKnightButtonState*>(Controls().MegaKnightButton())->Visible());
    // The panel builds all its children in any state, and hidden ones are still counted. A control
    // added to or taken from the panel changes this number.
    EXPECT_EQ(Controls().Children().size(), 16u);
    EXPECT_EQ(Errors(""), 0u);
}

TEST_F(MainMenuTest, TheControlsFitALandscapeWindowAndAPortraitPhoneWithoutOverlapping) {
    using ECS::Code::GameState;
    // Counts above zero keep the read-outs on screen in battle, so the overlap check has to deal
    // with the fullest layout.
    humans.SetValue(3);
    secondsTotal.SetValue(60);
    secondsLeft.SetValue(45);
    zombieTotal.SetValue(20);
    zombieLeft.SetValue(5);
    megaKnightEnabled.SetValue(true);
    Show();
    // Read-outs are not buttons and have to be listed by name to take part; buttons are picked up
    // below by their node kind.
    const std::vector<std::string> readOuts{"timeLeftRoot", "zombieLeftRoot", "levelBarRoot", "dial", "selectorRoot",
                                            "contentRoot", "subscriptionRoot", "lockedRoot", "activeRoot"};
    struct Flags {
        bool running, levelMap, city;
    };
    // The canvas is always 1080 units wide and its height follows the window: 800 * 1080 / 1280 =
    // 675 for the landscape case.
    for (const hm::ui::Size canvas : {hm::ui::Size{1080, 675}, hm::ui::Size{1080, 1920}}) {  // 1280 x 800, a phone
        // A second backend over the same UI records the mounted HUD at this canvas size. It lives
        // for one pass of the loop, so each size is laid out afresh.
        hm::ui::RecordingBackend sized(ui, canvas);
        // City, level map and battle, in that order. Loading is left out, as it has none of the
        // state-bound controls.
        for (const Flags f : {Flags{false, false, true}, Flags{false, true, true}, Flags{true, false, false}}) {
            levelRunning.SetValue(f.running);
            startedLevelMap.SetValue(f.levelMap);
            cityLoaded.SetValue(f.city);
            Frame();
            const auto view = sized.FindView(kMenu);
            ASSERT_TRUE(view);
            // Pointers into `view`, good until the end of this pass, when the next flags give a
            // new picture.
            std::vector<const hm::ui::RecordedNode*> controls;
            for (const auto& node : view->nodes) {
                // Hidden controls may share a place with visible ones, so they are kept out of the
                // comparison.
                if (!node.shown) continue;
                const bool listed = std::find(readOuts.begin(), readOuts.end(), node.name) != readOuts.end();
                if (node.kind == hm::ui::NodeKind::Button || listed) controls.push_back(&node);
            }
            for (const hm::ui::RecordedNode* c : controls) {
                SCOPED_TRACE(c->name + " at " + std::to_string(canvas.height) + " units high, state " +
                             std::to_string(static_cast<int>(gameState.Value())));
                EXPECT_GE(c->rect.x, 0.0f);
                EXPECT_GE(c->rect.y, 0.0f);
                EXPECT_LE(c->rect.Right(), canvas.width);
                EXPECT_LE(c->rect.Bottom(), canvas.height);
                for (const hm::ui::RecordedNode* other : controls) {
                    if (other == c) continue;
                    const hm::ui::Rect& a = c->rect;
                    const hm::ui::Rect& b = other->rect;
                    // True when either rectangle lies wholly within the other, equal rectangles
                    // included. This allows a button and its root to be listed together.
                    const bool inside = (a.x >= b.x && a.Right() <= b.Right() && a.y >= b.y && a.Bottom() <= b.Bottom()) ||
                                        (b.x >= a.x && b.Right() <= a.Right() && b.y >= a.y && b.Bottom() <= a.Bottom());
                    // The comparisons are strict, so controls that merely touch pass: with one
                    // ending at x = 100 and the next starting at 100, `b.x < a.Right()` is false.
                    const bool overlap = a.x < b.Right() && b.x < a.Right() && a.y < b.Bottom() && b.y < a.Bottom();
                    EXPECT_TRUE(inside || !overlap) << "overlaps " << other->name;  // a button inside its own root is fine
                }
            }
        }
    }
}

// A build context for states whose Build reads nothing of it.
class NoContext final : public hm::ui::BuildContext {
public:
    hm::ui::State* OwnState() const override { return nullptr; }
    hm::ui::BuildContext* ParentContext() const override { return nullptr; }
    // Throws instead of returning something usable, so a Build that starts to need the runtime
    // fails the test at once.
    hm::ui::UiRuntime& Runtime() const override { throw hm::core::InvalidOperationException("no runtime"); }
    hm::reactive::Lifetime Lifetime() const override { return hm::reactive::Lifetime::Eternal(); }
};

TEST_F(MainMenuTest, TheWorldLayersListTheirItemsInOrder) {
    NoContext context;
    // Just the inputs the four layers need are set. The layers are built by hand and never
    // mounted, so the fixture's full set is not required.
    MainMenuInputs in{.levelRunning = &levelRunning,
                      .constructionKeys = &constructionKeys,
                      .dropGuids = &dropGuids,
                      .locationDropGuids = &locationDropGuids,
                      .unitKeyList = &unitKeys,
                      .autoSpawnSystem = &autoSpawn};
    // Calls Build directly and returns the children of the resulting Stack. A layer that returned
    // another kind of widget would give a null cast, so the test also ties the layers to Stack.
    const auto children = [&](hm::ui::State& layer) {
        return std::dynamic_pointer_cast<hm::ui::Stack>(layer.Build(context))->Children();
    };
    MainMenuConstructionState constructions(in);
    EXPECT_TRUE(children(constructions).empty()) << "no construction placed";
    constructionKeys.SetValue({"Crypt", "Tower"});
    std::vector<std::string> overlays;
    // The same state object is built a second time after the keys have changed, so the list has to
    // be read in Build and not kept from construction.
    for (const hm::ui::WidgetPtr& child : children(constructions)) {
        // Adds an entry when the child is of type T. It is tried with four types per child and at
        // most one fits, so `overlays` keeps the order of the children.
        const auto name = [&]<class T>(const char* kind) {
            if (auto* w = dynamic_cast<T*>(child.get())) overlays.push_back(std::string(kind) + " " + w->Key);
        };
        name.operator()<ConstructionNameWidget>("name");
        name.operator()<ConstructionBuildButtonWidget>("build");
        name.operator()<ConstructionLockWidget>("lock");
        name.operator()<ConstructionProgressWidget>("progress");
    }
    // Grouped by kind and not by construction: two keys and four kinds give eight entries, with
    // both names ahead of the first build button.
    EXPECT_EQ(overlays, (std::vector<std::string>{"name Crypt", "name Tower", "build Crypt", "build Tower", "lock Crypt",
                                                  "lock Tower", "progress Crypt", "progress Tower"}));

    dropGuids.SetValue({"d1"});
    locationDropGuids.SetValue({"l1", "l2"});
    MainMenuDropState drops(in);
    std::vector<std::string> keys;
    // Both kinds share one stack, unit drops ahead of location drops, and each child is keyed with
    // its drop's id.
    for (const hm::ui::WidgetPtr& child : children(drops))
        keys.push_back((dynamic_cast<DropWidget*>(child.get()) ? "drop " : "location ") + child->GetKey().Local());
    EXPECT_EQ(keys, (std::vector<std::string>{"drop d1", "location l1", "location l2"})) << "kept by their ids";

    // A unit not on the field leaves its label at the world origin; so does a ring without a graveyard.
    unitKeys.SetValue({"Ghoul"});
    MainMenuUnitNameState names(in);
    const auto labels = children(names);
    ASSERT_EQ(labels.size(), 1u);
    // No "Ghoul" entity exists, so the label is still built but has no transform to follow.
    EXPECT_EQ(dynamic_cast<UnitNameWidget&>(*labels[0]).TransformComponent.bodyInternal.Get(), nullptr);
    MainMenuAutoSpawnState ring(in);
    EXPECT_EQ(ring.Position(), glm::vec3(0.0f));
    EXPECT_FALSE(ring.Active()) << "the dog's flag is not given";
}

// A unit's label names it as the player reads it (the champion's key is "Mega_Knight"); a unit
// without a name row keeps its key.
TEST_F(MainMenuTest, AUnitsLabelShowsItsLocalizedName) {
    // The row's key is the unit's key with "UNIT_" in front. "Ghoul" has no such row and therefore
    // covers the fallback to the plain key.
    Foundation::Scripts::Styles::LocalizationDataTable texts;
    texts.MutableItems() = {Foundation::Scripts::Styles::LocalizationDefComponent{.key = "UNIT_Mega_Knight",
                                                                                  .english = "Grave Champion"}};
    // The provider is static and is given the address of a local table, so it has to be reset
    // before this test returns.
    Foundation::Scripts::Styles::BindingsLocalizationProvider::SetDataTable(&texts);
    Show();
    const struct {
        const char* key;
        const char* shown;
    } cases[] = {{"Mega_Knight", "Grave Champion"}, {"Ghoul", "Ghoul"}};
    for (const auto& c : cases) {
        // The list is replaced, not extended, so a single label is on screen and the lookup by
        // template name finds the right one.
        unitKeys.SetValue({c.key});
        Frames(2);
        EXPECT_EQ(screen.Text("UnitNameView", "unitNameText"), c.shown) << c.key;
    }
    Foundation::Scripts::Styles::BindingsLocalizationProvider::ResetForTests();
}

TEST_F(MainMenuTest, TheTimerBlinksFromThirtySecondsAndShowsMinutesAndSeconds) {
    levelRunning.SetValue(true);
    secondsTotal.SetValue(300);
    Show();
    struct Case {
        int left;
        bool blinks;
        const char* text;
    };
    // The limit is inclusive: 31 seconds is steady, 30 blinks. The jump to 125 proves that
    // blinking stops again, and its text is 125 / 60 = 2 minutes and a remainder of 5, padded to
    // "05".
    for (const Case& c : {Case{31, false, "0:31"}, Case{30, true, "0:30"}, Case{125, false, "2:05"}, Case{5, true, "0:05"}}) {
        secondsLeft.SetValue(c.left);
        Frame();
        EXPECT_EQ(Text("timeLeftText"), c.text);
        // Node() yields the first "timeBlink" of the template, which is the timer's. Checking the
        // root first keeps a blink inside a hidden timer from counting.
        EXPECT_EQ(Shown("timeLeftRoot") && Node("timeBlink")->shown, c.blinks) << c.left;
    }
    // Five seconds are still left from the last case, so it is the total of zero that hides the
    // timer.
    secondsTotal.SetValue(0);
    Frame();
    EXPECT_FALSE(Shown("timeLeftRoot")) << "a level without a time limit";
}

TEST_F(MainMenuTest, TheZombiesLeftCounterBlinksAtATenthOfItsTotal) {
    levelRunning.SetValue(true);
    Show();
    struct Case {
        int total, left;
        bool shown, blinks;
    };
    // The limit is inclusive here too: of 50 the tenth is 5, so 6 is steady and 5 blinks. Of 9 a
    // tenth would be 0.9, yet a single remaining zombie still blinks and two do not. A total of
    // zero hides the counter.
    for (const Case& c : {Case{9, 2, true, false}, Case{9, 1, true, true}, Case{50, 6, true, false}, Case{50, 5, true, true},
                          Case{0, 0, false, false}}) {
        zombieTotal.SetValue(c.total);
        zombieLeft.SetValue(c.left);
        Frame();
        const auto view = screen.FindView(kMenu);
        const hm::ui::RecordedNode* root = view->Node("zombieLeftRoot");
        EXPECT_EQ(root->shown, c.shown) << c.total << "/" << c.left;
        // The second "timeBlink" of the template is the counter's.
        bool blinking = false;
        bool inCounter = false;
        // Two nodes share the name, so a lookup by name would return the timer's. Nodes are walked
        // in template order, and the first "timeBlink" after the counter's root is taken.
        for (const auto& node : view->nodes) {
            if (node.name == "zombieLeftRoot") inCounter = true;
            if (inCounter && node.name == "timeBlink") {
                blinking = node.shown;
                break;
            }
        }
        EXPECT_EQ(blinking, c.blinks) << c.total << "/" << c.left;
        // The text is left unchecked for a hidden counter, where it has no meaning.
        if (c.shown) {
            EXPECT_EQ(Text("zombieLeftText"), std::to_string(c.left) + " / " + std::to_string(c.total) + " left");
        }
    }
}

TEST_F(MainMenuTest, TheLevelMapButtonNamesTheChapterInRomanNumerals) {
    cityLoaded.SetValue(true);
    Show();
    struct Case {
        int index;
        const char* text;
    };
    // A chapter spans ten levels and its number is index / 10 + 1: 9 is still chapter I, 10 opens
    // II, 39 gives IV and 139 gives XIV. The first level of a chapter reads "Start", and the last
    // ones tested here read "Battle".
    for (const Case& c : {Case{0, "Start chapter I"}, Case{9, "Battle \u00b7 chapter I"}, Case{10, "Start chapter II"},
                          Case{39, "Battle \u00b7 chapter IV"}, Case{139, "Battle \u00b7 chapter XIV"}}) {
        locationIndex.SetValue(c.index);
        Frame();
        EXPECT_EQ(Text("levelMapButton"), c.text) << c.index;
    }
    // Numerals cover 1 to 3999. Larger numbers come back as plain digits, while zero and negative
    // ones give an empty text.
    EXPECT_EQ(RomanNumerals::ToRoman(3999), "MMMCMXCIX");
    EXPECT_EQ(RomanNumerals::ToRoman(4000), "4000");
    EXPECT_EQ(RomanNumerals::ToRoman(0), "");
    EXPECT_EQ(RomanNumerals::ToRoman(-7), "");
    // Before the first level the store and shop show their locked look, their badges still live.
    locationIndex.SetValue(-1);
    // Set while the shop is locked, to show that the badge follows the upgrades and not the lock.
    anyUpgrade.SetValue(true);
    Frame();
    EXPECT_FALSE(Shown("storeButton"));
    EXPECT_TRUE(Shown("lockedRoot"));
    const auto view = screen.FindView(kMenu);
    bool shopBadge = false, inShop = false;
    // The badge is looked for after the shop's own root, because the node name alone does not say
    // which button it belongs to.
    for (const auto& node : view->nodes) {
        if (node.name == "shopButtonView") inShop = true;
        if (inShop && node.name == "notifyRoot") {
            shopBadge = node.shown;
            break;
        }
    }
    EXPECT_TRUE(shopBadge);
}

TEST_F(MainMenuTest, AToastShowsTheLastRefusalOfABatchAtItsHeightAndARankUpTheFirstName) {
    levelRunning.SetValue(true);
    Show();
    // All three refusals are queued before a frame runs, so they arrive as one batch and the last
    // one, at row 720, decides both the text and the position.
    rejected.NextFrame({.mousePosition = {100, 900}, .reason = "NO_ENERGY"});
    rejected.NextFrame({.mousePosition = {200, 800}, .reason = "SELECT_ZOMBIE"});
    rejected.NextFrame({.mousePosition = {300, 720}, .reason = "AREA_LOCKED"});  // near the top (rows from the bottom)
    Frames(3);
    screen.Views();  // a layout pass, as every drawn frame has
    // The toast is placed with the measurements of the layout pass just made, so it takes one more
    // frame to reach its final spot.
    Frame();
    const auto view = screen.FindView(kMenu);
    const hm::ui::RecordedNode* toast = view->Node("toastRoot");
    ASSERT_TRUE(toast->shown);
    EXPECT_EQ(Text("toastText"), "The dead cannot rise there");
    const hm::ui::RecordedNode* root = view->Node("toastView");
    EXPECT_NEAR(toast->rect.x + toast->rect.width / 2, root->rect.x + root->rect.width / 2, 0.5f) << "centred across";
    // Taps count rows from the bottom while rectangles count from the top, hence the flip: 1 - 720
    // / 960 puts the toast a quarter of the way down.
    EXPECT_NEAR(toast->rect.y + toast->rect.height / 2, root->rect.height * (1.0f - 720.0f / 960.0f), 1.0f) << "at the tap's height";

    // Two rank-ups in one batch as well, but here the first name is kept, the reverse of the
    // toast's rule.
    rankUpEvent.NextFrame({.rankNameKey = "Rank_Name_1"});
    rankUpEvent.NextFrame({.rankNameKey = "Rank_Name_2"});
    Frames(3);
    EXPECT_EQ(Text("rankName"), "Rank_Name_1");
    EXPECT_TRUE(Shown("rankNameContainer"));
    // Time for the panel to come in, stay and leave: 0.5 + 3 + 0.6 = 4.1 s, about 246 frames on
    // top of the three already run.
    Frames(static_cast<int>((0.5f + Views::MainMenuGameActionsFeedbackView::RANK_PANEL_DURATION + 0.6f) / kFrame));
    EXPECT_FALSE(Shown("rankNameContainer")) << "gone again after its three seconds";
}

TEST_F(MainMenuTest, ABonusChestBatchPlaysOnceAndTheBannerSlidesInForItsTwoSeconds) {
    cityLoaded.SetValue(true);
    Show();
    // The banner's left edge as last laid out. The huge negative value for a missing view fails
    // the position checks that follow instead of passing for a real place.
    const auto banner = [this] {
        screen.Views();  // a layout pass, as every drawn frame has
        const auto view = screen.FindView(Views::MainMenuBonusChestView::kTemplateName);
        return view ? view->Node("bonusChestPanel")->rect.x : -1e9f;
    };
    // Kept as the resting place, so later checks compare distances and do not depend on the canvas
    // width.
    const float out = banner();
    ASSERT_LT(out, -100.0f) << "out of view on the left until a chest comes";
    const auto view = screen.FindView(Views::MainMenuBonusChestView::kTemplateName);
    auto* state = const_cast<MainMenuBonusChestState*>(dynamic_cast<const MainMenuBonusChestState*>(view->state));
    ASSERT_NE(state, nullptr);
    int played = 0;
    // The callback is held by a shared pointer, and the same pointer is what takes it off again at
    // the end of the test.
    const IMainMenuBonusChestState::Callback probe = std::make_shared<const std::function<void()>>([&played] { ++played; });
    state->RegisterChestCallback(probe);
    EXPECT_EQ(state->CallbackCount(), 2u) << "the view's own and the probe";

    // Two chests in the same batch must lead to one call of the callbacks and one slide.
    adChest.NextFrame({});
    adChest.NextFrame({});
    Frames(2);
    EXPECT_EQ(played, 1) << "one batch, one animation";
    // 0.4 s is about 24 frames, enough for the slide in and well short of the banner's two
    // seconds.
    Frames(static_cast<int>(0.4f / kFrame));
    EXPECT_NEAR(banner(), out + 560.0f, 1.0f) << "slid in";
    // Another 120 frames bring the total past stay and slide out, so the panel is back where it
    // started.
    Frames(static_cast<int>(2.0f / kFrame));
    EXPECT_NEAR(banner(), out, 1.0f) << "and out again";

    state->UnregisterChestCallback(probe);
    adChest.NextFrame({});
    // The batch is still delivered, but the probe is no longer registered, so its count stays at
    // one.
    Frames(2);
    EXPECT_EQ(played, 1);
}

TEST_F(MainMenuTest, ATapOnPlayWithinHalfASecondOfTheLastStartsNoSecondRequest) {
    // Both flags are needed for the level map state, the one in which the play button is shown.
    cityLoaded.SetValue(true);
    startedLevelMap.SetValue(true);
    Show();
    EXPECT_EQ(Text("playButton"), "Play level 1");
    // Without a root flow around it, each request reaches the flow lookup and is logged.
    ASSERT_TRUE(screen.Click(kMenu, "playButton"));
    Frames(12);  // 0.2 s
    // Click reports whether the button took the tap. At 0.2 s it is still held, and the error
    // count below confirms that no request went out.
    EXPECT_FALSE(screen.Click(kMenu, "playButton")) << "held for 0.5 s";
    EXPECT_EQ(Errors("is not inside the root flow"), 1u);
    // 12 + 20 = 32 frames, about 0.53 s after the first tap, which is just past the hold of 0.5 s.
    Frames(20);
    EXPECT_TRUE(screen.Click(kMenu, "playButton"));
    EXPECT_EQ(Errors("is not inside the root flow"), 2u);
}

TEST_F(MainMenuTest, TheDeckButtonsFillWhileEnergyRunsShortOfTheirCost) {
    levelRunning.SetValue(true);
    Show();
    ASSERT_TRUE(Shown("selectorRoot"));
    struct Case {
        double energy;
        float zombie, runner, brute;  // costs 10, 0 and 30 (locked)
    };
    // The fill is the missing share of the cost, 1 - energy / cost, never below zero: for "Zombie"
    // 5 of 10 gives 0.5 and 25 gives 0. "Runner" costs nothing and stays at 0. "Brute" would be
    // short of its 30 in all three cases but is locked.
    for (const Case& c : {Case{0, 1.0f, 0.0f, 0.0f}, Case{5, 0.5f, 0.0f, 0.0f}, Case{25, 0.0f, 0.0f, 0.0f}}) {
        energy.SetValue(BigDouble(c.energy));
        Frame();
        EXPECT_FLOAT_EQ(ReloadFill("Zombie"), c.zombie) << c.energy;
        EXPECT_FLOAT_EQ(ReloadFill("Runner"), c.runner) << "a free card is always charged";
        EXPECT_FLOAT_EQ(ReloadFill("Brute"), c.brute) << "a locked card shows no reload";
    }
    size_t buttons = 0;
    for (const auto& view : screen.Views())
        if (dynamic_cast<const ZombieTypeState*>(view.state)) ++buttons;
    EXPECT_EQ(buttons, 3u) << "the empty slot has no button";

    // The selected card's button takes no taps; another card's does, and takes the selection.
    auto tappable = [&](const std::string& card) {
        // A missing button is reported as a failure of its own and then answered with false, so
        // the test goes on to its remaining checks.
        for (const auto& view : screen.Views())
            if (const auto* type = dynamic_cast<const ZombieTypeState*>(view.state); type && type->ZombieType() == card)
                return view.Node("button")->interactable;
        ADD_FAILURE() << "no button for " << card;
        return false;
    };
    // Selected in SetUp, and the button of the current choice has nothing left to do.
    EXPECT_FALSE(tappable("Zombie"));
    EXPECT_TRUE(tappable("Runner"));
    EXPECT_FALSE(tappable("Brute")) << "locked";
    actionOnClick.SetValue(1);  // another tap action armed: nothing selected
    Frame();
    EXPECT_TRUE(tappable("Zombie"));
    actionOnClick.SetValue(0);
    Frame();
    // Calls the state directly in place of a tap. If no "Runner" button were found the loop would
    // do nothing, and the check of `selectedType` would catch it.
    for (const auto& view : screen.Views())
        if (const auto* type = dynamic_cast<const ZombieTypeState*>(view.state); type && type->ZombieType() == "Runner")
            const_cast<ZombieTypeState*>(type)->Select();
    Frame();
    // The choice lands in the shared variable, and the next two checks show both buttons reading
    // it back: the old card opens for taps and the new one closes.
    EXPECT_EQ(selectedType.Value(), "Runner");
    EXPECT_TRUE(tappable("Zombie"));
    EXPECT_FALSE(tappable("Runner"));

    // Leaving the battle removes the row; the next battle builds it again.
    levelRunning.SetValue(false);
    // With the level no longer running, the city flag moves the HUD to the City state, which has
    // no selector.
    cityLoaded.SetValue(true);
    Frame();
    EXPECT_FALSE(screen.Shows("ZombieTypeView"));
}

}  // namespace
}  // namespace BWK::Hollowmere::UI::Code::Widgets
