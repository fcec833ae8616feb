// The main menu's buttons inside the root flow: the play button's click goes out before the level
// start is asked for, the statistics and settings buttons open their popups first and send after.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/ecs/KeyToEntityDictionary.h"
#include "foundation/ecs/LookupFilter.h"
#include "foundation/globals/GlobalsUpdater.h"
#include "meta/world/LevelMapEvents.h"
#include "platform/tasks/WaitUntil.h"
#include "tests/ui/app/appflow/StartLevelStandIn.h"
#include "tests/ui/app/flow/FlowFixture.h"
#include "ui/app/appflow/AppFlow.h"
#include "ui/app/levelstart/StartLevelFlow.h"
#include "ui/app/modules/PendingScreens.h"
#include "ui/app/modules/UiViewTemplates.h"
#include "ui/menu/main_menu/MainMenuStates.h"

namespace BWK::Hollowmere::UI::Code::Widgets {
namespace {

using Skerrow::Globals::GlobalVariableBool;
using Skerrow::Globals::GlobalVariableInt;
using Skerrow::Globals::GlobalVariableListString;

using Testing::StartLevelStandIn;

// Notes, for every click, the routes the root flow showed when it arrived.
class RoutesAtClick final : public Brindlewick::Modules::Analytics::IAnalyticsAdapter {
public:
    // The callback is kept and called again for each click, so an entry in `seen` is the route
    // stack at that moment and not at construction.
    explicit RoutesAtClick(std::function<std::vector<std::string>()> routes) : routes_(std::move(routes)) {}
    std::string Name() const override { return "RoutesAtClick"; }
    void Send(const Brindlewick::Modules::Analytics::AnalyticsAdapterEvent& evt,
              Brindlewick::Modules::Analytics::AnalyticsEventImportance) override {
        // Events with other names are dropped, which lets the tests use `seen.size()` as the
        // number of clicks sent so far. The routes are read inside Send, before control returns to
        // the sender, so a route pushed after the click cannot appear in the entry.
        if (evt.EventName() == "click") seen.push_back(routes_());
    }
    void SendPurchase(const Brindlewick::Modules::Analytics::AnalyticsPurchaseEvent&) override {}
    std::vector<std::vector<std::string>> seen;

private:
    std::function<std::vector<std::string>()> routes_;
};

// Runs the root flow with the menu's controls panel as its page. Tests reach the mounted states
// through `flowKey` and `controlsKey`, press a button by calling its state, and then compare two
// records: the routes `clicks` noted while the click was being sent, and the routes open once the
// call has returned.
class MainMenuFlowTest : public Testing::FlowFixture {
protected:
    void SetUp() override {
        FlowFixture::SetUp();
        UiViewTemplates::Set(&views);
        // The level start route gets StartLevelStandIn as its state, so these tests judge the push
        // of the route and not a level being started.
        hm::ui::StateProvider::Register<StartLevelFlow>([] { return std::make_unique<StartLevelStandIn>(); });
        // The function reads no variable, so the game state stays LevelMap for the whole test,
        // whatever the level flags below hold.
        gameState = hm::reactive::Computed<ECS::Code::GameState>(hm::reactive::Lifetime::Eternal(),
                                                                 std::function<ECS::Code::GameState()>([] { return ECS::Code::GameState::LevelMap; }));
        // The lambda copies `in`, but its fields point at fixture members, so the flow has to be
        // gone before the fixture is. TearDown sees to that by ending `flowLife` first.
        MainMenuInputs in{.gameState = &gameState, .startLevelEvent = &startLevelEvent};
        hm::ui::StateProvider::Register<MainMenuPlayButtonWidget>([in] { return std::make_unique<MainMenuPlayButtonState>(in); });

        hm::ecs::World& world = hm::ecs::World::Default();
        auto lookup = std::make_shared<Skerrow::KeyToEntityDictionary>();
        hm::ecs::Entity row = world.CreateEntity();
        row.Set(ECS::Code::Locations::LocationDefComponent{.key = "Location", .energyKey = "Energy", .currentIndex = &levelIndex});
        // The lookup key has to equal the component's own key, as the row is found by the name
        // "Location".
        lookup->Add("Location", row);
        world.CreateEntity().Set(Skerrow::LookupComponent<ECS::Code::Locations::LocationDefComponent>{lookup});
        world.Refresh();

        AppFlowState::Setup setup{.levelRevealedUnits = &revealedUnits,
                                  .levelRevealedBosses = &revealedBosses,
                                  .levelCompleted = &levelCompleted,
                                  .unitWasSpawned = &unitWasSpawned,
                                  .levelRunning = &levelRunning,
                                  .levelFailedTimeOver = &levelFailedTimeOver,
                                  .hasOfflineReward = &hasOfflineReward,
                                  .levelLoaded = &levelLoaded,
                                  .levelCurrentHumansCount = &humans,
                                  .pendingDrops = &pendingDrops};
        // Going back to the city finishes at once, so nothing in the flow waits for a scene.
        setup.backToCity = [] { return hm::tasks::CompletedTask(); };
        hm::ui::StateProvider::Register<AppFlow>([setup] { return std::make_unique<AppFlowState>(setup); });
        // The page is the controls panel alone; its children without a registered state show nothing.
        const hm::ui::GlobalKey<MainMenuControlsPanelState> controls = controlsKey;
        // The page carries a key because the tests need the panel's state and have no other handle
        // on it.
        auto flow = std::make_shared<AppFlow>(
            [controls](hm::ui::BuildContext&) -> hm::ui::WidgetPtr { return hm::ui::Keyed<MainMenuControlsPanelWidget>(controls); });
        // The key is set before RunApp, since Routes() finds the navigator through the state
        // mounted under it.
        flow->SetKey(flowKey);
        Brindlewick::Modules::Analytics::AnalyticsModule::Instance().Analytics().RegisterAdapter(clicks);
        ui.Panel().RunApp(flow, flowLife.Lifetime());
        // The tests start from a settled flow: the first of them asserts that "main_menu" is the
        // one open route.
        Frames(30);
    }
    void TearDown() override {
        // The flow ends while the templates are still set; clearing the pointer first would leave
        // a running flow without them.
        flowLife.Dispose();
        UiViewTemplates::Set(nullptr);
        FlowFixture::TearDown();
    }
    std::vector<std::string> Routes() const { return flowKey.CurrentState()->FlowNavigator()->RouteNames(); }
    // Valid while the panel is mounted and its play button has the state registered in SetUp, as
    // neither pointer is checked.
    MainMenuPlayButtonState& Play() const { return *dynamic_cast<MainMenuPlayButtonState*>(controlsKey.CurrentState()->PlayButton()); }

    GlobalVariableListString revealedUnits{{.name = "LevelRevealedUnits", .customKey = ""}};
    GlobalVariableListString revealedBosses{{.name = "LevelRevealedBosses", .customKey = ""}};
    GlobalVariableBool levelCompleted{{.name = "LevelCompleted", .customKey = ""}};
    GlobalVariableBool unitWasSpawned{{.name = "UnitWasSpawned", .customKey = ""}};
    GlobalVariableBool levelRunning{{.name = "LevelRunning", .customKey = ""}};
    GlobalVariableBool levelFailedTimeOver{{.name = "LevelFailedTimeOver", .customKey = ""}};
    GlobalVariableBool hasOfflineReward{{.name = "HasOfflineReward", .customKey = ""}};
    GlobalVariableBool levelLoaded{{.name = "LevelLoaded", .customKey = ""}};
    GlobalVariableInt humans{{.name = "LevelCurrentHumansCount", .customKey = ""}};
    GlobalVariableInt levelIndex{{.name = "LocationIndex", .customKey = ""}};
    Velloran::DropSystem::GlobalVariableListPendingDrop pendingDrops{{.name = "PendingDrops", .customKey = ""}};
    ECS::Code::LevelMap::LevelMapStartLevelEvent startLevelEvent{"LevelMapStartLevelEvent"};
    hm::reactive::Computed<ECS::Code::GameState> gameState;
    hm::ui::GlobalKey<AppFlowState> flowKey{"appFlow"};
    hm::ui::GlobalKey<MainMenuControlsPanelState> controlsKey{"controls"};
    hm::reactive::LifetimeController flowLife;
    // The lambda calls Routes() when a click comes, so it may be built here long before `flowKey`
    // has a state.
    std::shared_ptr<RoutesAtClick> clicks = std::make_shared<RoutesAtClick>([this] { return Routes(); });
};

TEST_F(MainMenuFlowTest, PlaySendsItsClickBeforeTheLevelStartAndTheMapsButtonStartsOncePerBatch) {
    ASSERT_EQ(Routes(), std::vector<std::string>{"main_menu"});
    // The first Play() fetches the button's state, the second presses it. No frame runs before the
    // checks, so both the click and the new route must come from this one call.
    Play().Play();
    ASSERT_EQ(clicks->seen.size(), 1u);
    EXPECT_EQ(clicks->seen[0], std::vector<std::string>{"main_menu"}) << "the click goes out first";
    EXPECT_EQ(Routes(), (std::vector<std::string>{"main_menu", "start_level_flow"}));

    // Over the open level start a second request is refused by the root flow, its click sent.
    startLevelEvent.NextFrame({.level = 0});
    // Both requests are queued before a frame runs and so arrive as one batch, which is why levels
    // 0 and 3 together give a single "level_map/play" click below.
    startLevelEvent.NextFrame({.level = 3});
    for (int frame = 0; frame < 3; ++frame) {
        Frame();
        Skerrow::Globals::GlobalsUpdater::ProcessFrameEnd();  // the batch's delivery
    }
    EXPECT_EQ(Routes(), (std::vector<std::string>{"main_menu", "start_level_flow"}));
    const std::vector<std::string> ui = UiEvents();
    // The count stays at one because the map's request is reported under its own name,
    // "level_map/play", and not as another press of the menu's button.
    EXPECT_EQ(std::count(ui.begin(), ui.end(), "click main_menu/play"), 1);
    EXPECT_EQ(std::count(ui.begin(), ui.end(), "click level_map/play"), 1) << "once per batch";
}

TEST_F(MainMenuFlowTest, StatsAndSettingsOpenTheirPopupsBeforeTheirClicks) {
    controlsKey.CurrentState()->OpenStats();
    ASSERT_EQ(clicks->seen.size(), 1u);
    // The opposite order to the play button: "stats" is already on the stack when its click is
    // recorded.
    EXPECT_EQ(clicks->seen[0], (std::vector<std::string>{"main_menu", "stats"}));
    controlsKey.CurrentState()->OpenSettings();
    ASSERT_EQ(clicks->seen.size(), 2u);
    // Just the top route is compared, so the check does not depend on what lies beneath the
    // settings popup.
    EXPECT_EQ(clicks->seen[1].back(), "settings");
    const std::vector<std::string> ui = UiEvents();
    EXPECT_NE(std::find(ui.begin(), ui.end(), "click main_menu/stats"), ui.end());
    EXPECT_NE(std::find(ui.begin(), ui.end(), "click main_menu/settings"), ui.end());
}

}  // namespace
}  // namespace BWK::Hollowmere::UI::Code::Widgets
