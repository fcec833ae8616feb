// The autoplay bot's zombie spawning in the whole game: with its switch turned on in asset data
// and a player who never taps the battlefield, the bot's taps at the graveyard win the first level.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "tests/game/support/GamePlayer.h"
#include "tests/support/TempDir.h"

namespace BWK::Hollowmere::Scripts::Legacy {
namespace {

using Testing::GamePlayer;
using Testing::LevelReport;

TEST(BotSpawnGame, TheBotsTapsAloneWinTheFirstLevel) {
    hm::test::TempDir data{"hm-game"};
    hm::core::ScopedLogCapture log{hm::core::LogLevel::Error};
    GamePlayer player(data.Path(), GamePlayer::Options{
        .tapInBattle = false,
        .assetDocuments = {{"globals/BotAutoSpawnZombies",
                            {{"type", "GlobalVariableBool"}, {"defaultValue", true}}}}});
    player.Boot();
    const LevelReport level = player.PlayLevel();
    EXPECT_TRUE(level.won) << "lost after " << level.gameSeconds << " s with " << level.zombiesSpawned << " zombies";
    EXPECT_EQ(level.taps, 0) << "the player kept its hands off";
    EXPECT_GT(level.zombiesSpawned, 0);
    EXPECT_EQ(player.LocationIndex(), 1);
    std::string errors;
    for (const auto& record : log->Records()) errors += record.message + "\n";
    EXPECT_TRUE(errors.empty()) << errors;
}

}  // namespace
}  // namespace BWK::Hollowmere::Scripts::Legacy
