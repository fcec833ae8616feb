// Right after the first level, in the city: a construction opened, begun and finished at once
// for gems, and an upgrade bought (the same road as bench/boot/build_after_first_level.txt).
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <optional>
#include <string>

#include "app/InputPlayer.h"
#include "app/InputScript.h"
#include "tests/game/support/GamePlayer.h"
#include "tests/support/TempDir.h"

namespace BWK::Hollowmere::Scripts::Legacy {
namespace {

using Testing::GamePlayer;
using Testing::LevelReport;

// After the first level, with the build the campaign gave for free done: a construction is
// opened, begun, finished at once for gems, and an upgrade is bought.
TEST(CityAfterFirstLevel, ABuildIsBegunFinishedForGemsAndAnUpgradeBought) {
    hm::test::TempDir data{"hm-game"};
    GamePlayer player(data.Path());
    player.Boot();
    const LevelReport first = player.PlayLevel();
    ASSERT_TRUE(first.won);
    player.WaitFor("the free build to finish", [&] {
        for (const auto& [key, rank] : player.ConstructionRanks())
            if (player.ConstructionBuilding(key)) return false;
        return true;
    }, 60 * 60);

    const std::optional<std::string> key = player.BeginCheapestConstruction();
    ASSERT_TRUE(key) << "nothing the player can pay after the first level; the city shows:\n" << player.ShownViews();
    const int rank = player.ConstructionRank(*key);
    ASSERT_TRUE(player.ConstructionBuilding(*key)) << *key << " builds in no time";
    const double gems = player.Amount("Gems");
    ASSERT_TRUE(player.FinishConstructionForGems(*key)) << "the gems of a new player finish it";
    EXPECT_FALSE(player.ConstructionBuilding(*key));
    EXPECT_EQ(player.ConstructionRank(*key), rank + 1);
    EXPECT_LT(player.Amount("Gems"), gems);

    const std::map<std::string, int> ranks = player.UpgradeRanks();
    const std::optional<std::string> name = player.BuyCheapestUpgrade();
    ASSERT_TRUE(name) << "no upgrade the player can pay after the first level";
    EXPECT_EQ(player.UpgradeRank(*name), ranks.at(*name) + 1);
}


// The same road as a script of clicks and taps (bench/boot/build_after_first_level.txt), played
// into the game as `--input` plays it: the Blood Bank built and finished, an upgrade a rank up.
// The script waits for its screens, so it holds however late the level starts or ends.
TEST(CityAfterFirstLevel, TheInputScriptBuildsFinishesAndBuys) {
    const hm::app::InputScript script = hm::app::InputScript::Load(std::filesystem::path(HM_ASSETS_DIR).parent_path() /
                                                                   "bench" / "boot" / "build_after_first_level.txt");
    hm::test::TempDir data{"hm-game"};
    GamePlayer player(data.Path());
    player.Game().Boot();
    std::ostringstream warnings;
    hm::app::InputPlayer input(script, player.Game().engine->GetInput(), player.Game().runtime->Ui(), warnings);
    // Taken once the level is over, before the script's city steps change them.
    std::optional<std::map<std::string, int>> upgrades;
    int gems = 0;
    long long running = 0, won = 0, left = 0;  // the frames the level ran, was won, was left
    const long long limit = script.Actions().back().frame + 60 * 60 * 3;  // the script and its waits
    long long frame = 1, idle = 0;
    for (; frame <= limit && idle < 30; ++frame) {
        input.BeforeFrame(frame);
        if (input.Pending() == 0) ++idle;
        player.Frame();
        if (!running && GamePlayer::GlobalFlag("LevelRunning")) running = frame;
        if (!won && GamePlayer::GlobalFlag("LevelCompleted")) won = frame;
        if (won && !left && !GamePlayer::GlobalFlag("LevelRunning")) {
            left = frame;
            upgrades = player.UpgradeRanks();
            gems = static_cast<int>(player.Amount("Gems"));
        }
    }
    const std::string story = "the level ran at frame " + std::to_string(running) + ", was won at " + std::to_string(won) +
                              ", was left at " + std::to_string(left) + ", the script ended at " +
                              std::to_string(frame) + " (held " + std::to_string(input.Held()) + " frames)\n" +
                              warnings.str();
    ASSERT_EQ(input.Pending(), 0u) << story;
    ASSERT_TRUE(upgrades) << story;
    EXPECT_EQ(player.LocationIndex(), 1) << story;
    EXPECT_EQ(player.ConstructionRank("Blood_Bank"), 1) << story;
    EXPECT_FALSE(player.ConstructionBuilding("Blood_Bank")) << "finished for gems\n" << story;
    EXPECT_LT(player.Amount("Gems"), gems) << story;
    int risen = 0;
    for (const auto& [name, rank] : player.UpgradeRanks()) risen += rank - upgrades->at(name);
    EXPECT_EQ(risen, 1) << story;
    EXPECT_FALSE(player.Game().screen->Shows("ShopView")) << "closed at the end\n" << story;
    EXPECT_EQ(warnings.str(), "") << "every wait found its screen, every click its button\n" << story;
}

}  // namespace
}  // namespace BWK::Hollowmere::Scripts::Legacy
