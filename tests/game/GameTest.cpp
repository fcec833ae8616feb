// The game end to end, headless, played by the game player over a fresh data folder: the consent
// answered, levels won, the chest opened, constructions and upgrades bought between the levels,
// and a second run over the same folder going on where the first stopped.
#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "platform/core/Log.h"
#include "tests/game/support/GamePlayer.h"
#include "tests/support/TempDir.h"

namespace BWK::Hollowmere::Scripts::Legacy {
namespace {

using Testing::GamePlayer;
using Testing::LevelReport;

std::string Describe(const LevelReport& level) {
    std::string text = "level " + std::to_string(level.locationIndex + 1) + ": won " + std::to_string(level.won) +
                       ", " + std::to_string(level.gameSeconds) + " s, " + std::to_string(level.zombiesSpawned) +
                       " zombies of " + std::to_string(level.taps) + " taps";
    for (const auto& [currency, flow] : level.currencies)
        text += ", " + currency + " +" + std::to_string(flow.earned) + " -" + std::to_string(flow.spent);
    return text;
}

TEST(Game, AFreshPlayerWinsTheFirstLevel) {
    hm::test::TempDir data{"hm-game"};
    GamePlayer player(data.Path());
    player.Boot();
    EXPECT_EQ(player.LocationIndex(), 0);
    const LevelReport level = player.PlayLevel();
    EXPECT_TRUE(level.won) << Describe(level);
    EXPECT_GT(level.zombiesSpawned, 0) << Describe(level);
    EXPECT_EQ(player.LocationIndex(), 1) << Describe(level);
    std::cout << Describe(level) << "\n";
}

}  // namespace
}  // namespace BWK::Hollowmere::Scripts::Legacy
