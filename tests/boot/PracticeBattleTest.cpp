// The practice battle in the whole headless game: started over the main menu, taps on the field raise
// zombies for energy; they reach and kill the villagers and the level is won, not timed out.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "boot/TemporaryBattle.h"

#include "foundation/globals/GlobalVariables.h"
#include "foundation/globals/ScriptableGlobalVariable.h"
#include "foundation/install/MainInstallerPreload.h"
#include "platform/engine/input/Input.h"
#include "tests/boot/HeadlessGame.h"
#include "tests/support/TempDir.h"

namespace BWK::Hollowmere::Scripts::Legacy {
namespace {

template <class TGlobal>
TGlobal& Global(const std::string& name) {
    auto asset = Velloran::Install::MainInstallerPreload::Assets()->TryLoad<Skerrow::Globals::ScriptableGlobal<TGlobal>>(name);
    if (!asset) throw std::runtime_error("no global " + name);
    return asset->Global();
}

TEST(PracticeBattle, TapsRaiseZombiesThatKillTheVillagersAndWin) {
    using Skerrow::Globals::GlobalVariableBool;
    using Skerrow::Globals::GlobalVariableInt;
    hm::test::TempDir data{"hm-battle"};
    Testing::HeadlessGame game(data.Path());
    game.Boot({.consentAnswered = true});
    ASSERT_TRUE(game.RunUntil([&] { return game.BootEnded(); }));
    const auto status = std::make_shared<std::string>();
    TemporaryBattle::Play([status](const std::string& text) { *status = text; }).Forget();
    GlobalVariableBool& running = Global<GlobalVariableBool>("globals/LevelRunning");
    GlobalVariableBool& completed = Global<GlobalVariableBool>("globals/LevelCompleted");
    ASSERT_TRUE(game.RunUntil([&] { return running.Value(); }, 120));
    // The villagers' requests, still on their way as the level starts running, keep it open.
    GlobalVariableInt& humans = Global<GlobalVariableInt>("globals/LevelCurrentHumansCount");
    ASSERT_TRUE(game.RunUntil([&] { return humans.Value() == 3; }, 10));
    EXPECT_FALSE(completed.Value());

    // Taps on the ground just before the villagers (headless screen pixels from the lower left).
    hm::engine::Input& input = game.engine->GetInput();
    for (const glm::vec2 tap : {glm::vec2(230, 541), glm::vec2(270, 541), glm::vec2(310, 541), glm::vec2(250, 520),
                                glm::vec2(290, 520), glm::vec2(270, 500)}) {
        input.PressFinger(0, tap);
        input.ReleaseFinger(0);
        for (int frame = 0; frame < 10; ++frame) game.Frame();
    }
    EXPECT_EQ(Global<GlobalVariableInt>("globals/LevelSpawnedZombieCount").Value(), 6);
    ASSERT_TRUE(game.RunUntil([&] { return completed.Value(); }, 60 * 60));
    EXPECT_FALSE(Global<GlobalVariableBool>("globals/LevelFailedTimeOver").Value());
    EXPECT_EQ(Global<GlobalVariableInt>("globals/LevelKilledHumansCount").Value(), 3);
    EXPECT_EQ(humans.Value(), 0);
    // The city again, with no campaign level ended on the way: the root flow left the practice alone.
    ASSERT_TRUE(game.RunUntil([&] { return *status == "Battle: won"; }, 120)) << *status;
    ASSERT_TRUE(game.RunUntil([&] { return Global<GlobalVariableBool>("globals/CityLoaded").Value(); }, 300));
    EXPECT_FALSE(Global<GlobalVariableBool>("globals/LevelRunning").Value());
    EXPECT_EQ(Global<GlobalVariableInt>("globals/LocationIndex").Value(), 0);
}

}  // namespace
}  // namespace BWK::Hollowmere::Scripts::Legacy
