/*
 * Checks the game state that MainMenuModule derives from three flags, the currency modules' static
 * models before installation, and the warning of a screen that is still pending. Installing a
 * module registers states in the process-wide StateProvider, so the fixture clears that and the
 * reactive runtime after each test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "foundation/globals/GlobalVariables.h"
#include "foundation/install/InstallContext.h"
#include "platform/core/Log.h"
#include "platform/reactive/Runtime.h"
#include "platform/ui/backends/RecordingBackend.h"
#include "platform/ui/core/StateProvider.h"
#include "platform/ui/core/UiRuntime.h"
#include "platform/ui/core/ViewPanel.h"
#include "ui/app/modules/CoreUiModules.h"
#include "ui/app/modules/PendingScreens.h"
#include "ui/menu/main_menu/MainMenuWidgets.h"

namespace BWK::Hollowmere::UI::Code {
namespace {

using ECS::Code::GameState;
using Skerrow::Globals::GlobalVariableBool;

class CoreUiModulesTest : public ::testing::Test {
protected:
    // Without this, a registration made by one test would still be found by the next, and the
    // check that a state is absent would depend on test order.
    void TearDown() override {
        hm::ui::StateProvider::Reset();
        hm::reactive::ResetForTests();
    }
    GlobalVariableBool levelRunning{{.name = "LevelRunning", .customKey = ""}};
    GlobalVariableBool cityLoaded{{.name = "CityLoaded", .customKey = ""}};
    GlobalVariableBool startedLevelMap{{.name = "StartedLevelMap", .customKey = ""}};
};

TEST_F(CoreUiModulesTest, TheGameStateIsBattleOverLevelMapOverCityOverLoading) {
    // The level map flag is passed as a function, while the other two are pointers. The shared
    // state must follow all three.
    MainMenuModule menu(MainMenuModule::Setup{.levelRunning = &levelRunning,
                                              .cityLoaded = &cityLoaded,
                                              .startedLevelMap = [this] { return startedLevelMap.Value(); }});
    Velloran::Install::InstallContext context;
    menu.Install(context);
    struct Case {
        bool running, levelMap, city;
        GameState state;
    };
    // The rows overlap on purpose: with all three flags set the battle wins, and the level map
    // wins with or without a loaded city.
    for (const Case& c : {Case{false, false, false, GameState::Loading}, Case{false, false, true, GameState::City},
                          Case{false, true, true, GameState::LevelMap}, Case{false, true, false, GameState::LevelMap},
                          Case{true, true, true, GameState::Battle}, Case{true, false, false, GameState::Battle}}) {
        levelRunning.SetValue(c.running);
        startedLevelMap.SetValue(c.levelMap);
        cityLoaded.SetValue(c.city);
        EXPECT_EQ(menu.GameState().Value(), c.state) << c.running << c.levelMap << c.city;  // the shared value follows
        // The static function must agree with the installed module for the same flags.
        EXPECT_EQ(MainMenuModule::ComputeGameState(c.running, c.levelMap, c.city), c.state);
    }
    EXPECT_TRUE(hm::ui::StateProvider::IsRegistered(typeid(Widgets::MainMenuMegaKnightStatusWidget)));
    // A module made in code names no HUD inputs: the HUD's own states are not registered.
    EXPECT_FALSE(hm::ui::StateProvider::IsRegistered(typeid(Widgets::MainMenuPlayButtonWidget)));
}

TEST_F(CoreUiModulesTest, TheStaticModelsAreEmptyUntilTheirModulesInstall) {
    // The models are static, so an earlier test in the same process may have left them set.
    CurrenciesModule::ResetForTests();
    HardCurrencyModule::ResetForTests();
    EXPECT_EQ(CurrenciesModule::Currencies(), nullptr);
    EXPECT_EQ(HardCurrencyModule::HardCurrencies(), nullptr);
}

TEST_F(CoreUiModulesTest, AScreenNotBuiltYetSaysWhichItIsWhenMounted) {
    hm::core::ScopedLogCapture log;
    using Unbuilt = Widgets::PendingScreenWidget<"UnbuiltWidget">;  // every shipped screen is built now
    Widgets::RegisterPendingScreen<Unbuilt>();
    hm::ui::UiRuntime ui;
    hm::ui::RecordingBackend screen{ui};
    hm::reactive::LifetimeController app;
    ui.Panel().RunApp(std::make_shared<Unbuilt>(), app.Lifetime());
    ui.Frame(1.0f / 60.0f);
    EXPECT_TRUE(log->Contains(hm::core::LogLevel::Warning, "[UI] Screen 'UnbuiltWidget' is not built yet"));
    // The app's lifetime ends first, and one more frame runs while the UI and its screen still
    // exist.
    app.Dispose();
    ui.Frame(1.0f / 60.0f);
}

}  // namespace
}  // namespace BWK::Hollowmere::UI::Code
