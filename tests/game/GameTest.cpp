// The game end to end, headless, played by the game player over a fresh data folder: the consent
// answered, levels won, the chest opened, constructions begun and upgrades bought between the
// levels, and a second run over the same folder going on where the first stopped.
#include <gtest/gtest.h>

#include <algorithm>
#include <iomanip>
#include <map>
#include <optional>
#include <string>

#include "platform/core/Log.h"
#include "tests/game/support/GamePlayer.h"
#include "tests/support/TempDir.h"

namespace BWK::Hollowmere::Scripts::Legacy {
namespace {

using hm::core::LogLevel;
using Testing::GamePlayer;
using Testing::LevelReport;

constexpr int kChestLevels[] = {1, 2, 5, 8, 9};  // location indices whose win queues a chest (Locations.json)

std::string Describe(const LevelReport& level) {
    std::string text = "level " + std::to_string(level.locationIndex + 1) + ": won " + std::to_string(level.won) +
                       " in " + std::to_string(level.gameSeconds) + " s, " + std::to_string(level.zombiesSpawned) +
                       " zombies of " + std::to_string(level.taps) + " taps, " + std::to_string(level.chestPopups) +
                       " chest popups";
    for (const auto& [currency, flow] : level.currencies)
        text += ", " + currency + " +" + std::to_string(flow.earned) + " -" + std::to_string(flow.spent);
    return text;
}

// The errors of the run.
std::string Errors(const hm::core::ScopedLogCapture& log) {
    std::string text;
    for (const auto& record : log->Records())
        if (record.level == LogLevel::Error) text += record.message + "\n";
    return text;
}

// Three levels from a fresh folder, something built and bought after each where the player can
// pay it, saved; then a new run over the folder starts at the fourth level with all of it kept.
TEST(Game, ThreeLevelsWonBuiltOnSavedAndResumed) {
    hm::test::TempDir data{"hm-game"};
    hm::core::ScopedLogCapture log{LogLevel::Warning};
    std::map<std::string, double> amounts;
    std::map<std::string, int> constructions, upgrades;
    int built = 0, bought = 0;
    {
        GamePlayer player(data.Path());
        player.Boot();
        ASSERT_EQ(player.LocationIndex(), 0);
        for (int level = 0; level < 3; ++level) {
            const LevelReport report = player.PlayLevel();
            SCOPED_TRACE(Describe(report));
            ASSERT_TRUE(report.won);
            EXPECT_GT(report.zombiesSpawned, 0);
            EXPECT_EQ(player.LocationIndex(), level + 1);
            EXPECT_EQ(report.chestPopups > 0, std::find(std::begin(kChestLevels), std::end(kChestLevels), level) !=
                                                  std::end(kChestLevels))
                << "the chest's reward popups come exactly after a chest level";

            const std::map<std::string, int> ranksBefore = player.UpgradeRanks();
            if (const std::optional<std::string> key = player.BeginCheapestConstruction()) {
                ++built;
                EXPECT_TRUE(player.ConstructionBuilding(*key) || player.ConstructionRank(*key) > 0) << *key;
            }
            if (const std::optional<std::string> name = player.BuyCheapestUpgrade()) {
                ++bought;
                EXPECT_EQ(player.UpgradeRank(*name), ranksBefore.at(*name) + 1) << *name;
            }
        }
        EXPECT_GE(built, 1) << "a construction the player can pay after some level";
        EXPECT_GE(bought, 2) << "an upgrade the player can pay after most levels";
        player.Save();
        amounts = player.Amounts();
        constructions = player.ConstructionRanks();
        upgrades = player.UpgradeRanks();
        player.ShutDown();
    }
    GamePlayer again(data.Path());
    again.Boot();
    EXPECT_EQ(again.LocationIndex(), 3) << "the fourth level is next";
    EXPECT_EQ(again.UpgradeRanks(), upgrades);
    EXPECT_EQ(again.ConstructionRanks(), constructions);
    for (const auto& [currency, amount] : again.Amounts())
        // Kept to the last few bits of the saved number; the idle income only adds.
        EXPECT_GE(amount, amounts.at(currency) * (1 - 1e-12))
            << std::setprecision(17) << currency << ": " << amount << " of " << amounts.at(currency);
    EXPECT_TRUE(Errors(log).empty()) << Errors(log);
}

}  // namespace
}  // namespace BWK::Hollowmere::Scripts::Legacy
