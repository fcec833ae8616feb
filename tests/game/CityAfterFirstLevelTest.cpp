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
TEST(CityAfterFirstLevel, TheInputScriptBuildsFinishesAndBuys) {
    const hm::app::InputScript script = hm::app::InputScript::Load(std::filesystem::path(HM_ASSETS_DIR).parent_path() /
                                                                   "bench" / "boot" / "build_after_first_level.txt");
    hm::test::TempDir data{"hm-game"};
    GamePlayer player(data.Path());
    player.Game().Boot();
    std::ostringstream warnings;
    hm::app::InputPlayer input(script, player.Game().engine->GetInput(), player.Game().runtime->Ui(), warnings);
    const long long shop = 5300;  // the script's first click on the shop's button
    std::map<std::string, int> upgrades;
    int gems = 0;
    for (long long frame = 1; frame <= script.Actions().back().frame + 30; ++frame) {
        input.BeforeFrame(frame);
        if (frame == shop) upgrades = player.UpgradeRanks();
        if (frame == 4800) gems = static_cast<int>(player.Amount("Gems"));  // the tap on the Blood Bank
        player.Frame();
    }
    EXPECT_EQ(player.LocationIndex(), 1) << warnings.str();
    EXPECT_EQ(player.ConstructionRank("Blood_Bank"), 1) << warnings.str();
    EXPECT_FALSE(player.ConstructionBuilding("Blood_Bank")) << "finished for gems\n" << warnings.str();
    EXPECT_LT(player.Amount("Gems"), gems);
    int risen = 0;
    for (const auto& [name, rank] : player.UpgradeRanks()) risen += rank - upgrades.at(name);
    EXPECT_EQ(risen, 1) << warnings.str();
    EXPECT_FALSE(player.Game().screen->Shows("ShopView")) << "closed at the end";
}

}  // namespace
}  // namespace BWK::Hollowmere::Scripts::Legacy
