// The debug console of a booted game: every command and variable in place, and the commands
// acting on the game's own models.
#include "boot/DebugConsoleCommands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/install/MainInstallerPreload.h"
#include "meta/economy/CurrenciesModel.h"
#include "meta/economy/HardCurrencyModel.h"
#include "meta/progression/ZombieCardsModel.h"
#include "platform/core/DebugConsole.h"
#include "platform/core/Log.h"
#include "tests/boot/HeadlessGame.h"
#include "tests/support/TempDir.h"
#include "ui/app/modules/CoreUiModules.h"

namespace BWK::Hollowmere::Scripts::Console {
namespace {

using hm::core::DebugConsole;

// Boots a whole headless game for each test, then checks the debug console from outside. The
// console is reached through static calls, so its state is shared by the process, and the fixture
// resets it before the boot and again after the shutdown. One test looks up names once the boot
// has finished; the other invokes commands by label and reads the result from the game's own
// models.
class DebugConsoleCommandsTest : public ::testing::Test {
protected:
    DebugConsoleCommandsTest() { DebugConsole::ResetForTests(); }
    ~DebugConsoleCommandsTest() override {
        // The game stops while its data folder and log capture still exist, and the console is
        // cleared last, so nothing left by this run reaches the next test.
        game.ShutDown();
        DebugConsole::ResetForTests();
    }
    void BootToMenu() {
        game.Boot({.consentAnswered = true});
        // BootEnded is also true for a boot stopped at a failed step, so the next check tells
        // success from failure. It may use Loader() directly because BootEnded needs a loader to
        // be true.
        ASSERT_TRUE(game.RunUntil([&] { return game.BootEnded(); }));
        ASSERT_TRUE(game.Loader()->Finished()) << game.Loader()->FailedStep();
    }
    static bool Has(const std::vector<std::string>& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    }

    // Declared before the game, which takes its path and is destroyed first.
    hm::test::TempDir data{"hm-console"};
    hm::core::ScopedLogCapture log;
    Legacy::Testing::HeadlessGame game{data.Path()};
};

TEST_F(DebugConsoleCommandsTest, TheBootedGameHasEveryCommandAndVariable) {
    BootToMenu();
    const std::vector<std::string> actions = DebugConsole::ActionNames();
    for (const char* label :
         {"Throw ANR Crash", "Add Blood (100K)", "Add Brains (100K)", "Add Bones (100K)", "Add Gems (1K)",
          "Delete saved data (will close app)", "Pelliver Show Rewarded", "Pelliver Show Interstitial",
          "Pelliver Load Interstitial", "Schedule all notifications", "Purchase old Subscription (Weekly)",
          "Purchase old Subscription (Month)", "Purchase old Subscription (Year)", "Unlock all zombie cards",
          "Toggle Fennick FPS"})
        EXPECT_TRUE(Has(actions, label)) << label;
    EXPECT_TRUE(DebugConsole::IsClickOnly("Throw ANR Crash"));
    for (const char* name : {"Time Scale", "Show Skerrow Debugger", "IgnoreTimeFail", "AutoPlayFeature",
                             "BotAutoWatchAd", "ZombieType", "ConstructionFinishGemMultiplier",
                             "CurrentSecondsToLevelFail"})
        EXPECT_NE(DebugConsole::FindVariable(name), nullptr) << name;
}

TEST_F(DebugConsoleCommandsTest, TheCommandsActOnTheGamesModels) {
    BootToMenu();
    auto* currencies = UI::Code::CurrenciesModule::Currencies();
    auto* hard = UI::Code::HardCurrencyModule::HardCurrencies();
    ASSERT_TRUE(currencies && hard);
    // Both balances are read before the commands run, so the checks measure the gain and hold for
    // whatever amount a fresh game starts with.
    const Skerrow::Numeric::BigDouble blood = currencies->Get("Blood").Amount();
    const std::int32_t gems = hard->GemsAmount();
    EXPECT_TRUE(DebugConsole::Invoke("Add Blood (100K)"));
    EXPECT_TRUE(DebugConsole::Invoke("Add Gems (1K)"));
    EXPECT_EQ(currencies->Get("Blood").Amount(), blood + Skerrow::Numeric::BigDouble(100000));
    EXPECT_EQ(hard->GemsAmount(), gems + 1000);

    // The cast gives null if the asset resolves to another type, which the next check catches
    // before the loop.
    auto* cards = dynamic_cast<ECS::Code::ZombieCollection::ZombieCardsModel*>(
        Velloran::Install::MainInstallerPreload::AssetSet().Resolve("models/ZombieCards"));
    ASSERT_NE(cards, nullptr);
    EXPECT_TRUE(DebugConsole::Invoke("Unlock all zombie cards"));
    for (const auto* card : cards->Values()) EXPECT_TRUE(card->Revealed()) << card->Def().key;
}

}  // namespace
}  // namespace BWK::Hollowmere::Scripts::Console
