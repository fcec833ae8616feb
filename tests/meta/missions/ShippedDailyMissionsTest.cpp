// The shipped daily missions: the default schedule parses, gives three missions every day at
// every difficulty, uses only ids the shipped initializer has a tracker for, and every mission
// has its name and description texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "meta/missions/DailyMissionsConfig.h"

namespace BWK::Hollowmere::ECS::Code::DailyMissions {
namespace {

// HM_ASSETS_DIR must be defined by the build, so the test reads the game's real assets rather than
// copies made for tests.
const std::filesystem::path kAssets = HM_ASSETS_DIR;

// The stream isn't checked: a missing file leaves nothing to parse, and parse() then throws, so
// the test fails instead of passing on empty data.
nlohmann::json ReadJson(const std::filesystem::path& path) {
    std::ifstream file(path);
    return nlohmann::json::parse(file);
}

// The ids whose tracker field the shipped initializer sets.
std::set<std::string> WiredIds() {
    // This table is kept by hand. A field missing from it is ignored below, so a new tracker must
    // be added here before a schedule may use its id.
    const std::map<std::string, std::string> idOfField = {
        {"collectBloodSystem", "Collect_Blood"}, {"collectBrainsSystem", "Collect_Brains"},
        {"collectBonesSystem", "Collect_Bones"}, {"summonZombiesSystem", "Summon_Zombies"},
        {"killCiviliansSystem", "Kill_Civilian"}, {"killElitesSystem", "Kill_Elites"},
        {"deadZombiesSystem", "Dead_Zombies"}, {"completeLevelSystem", "Complete_Level"},
        {"brainsUpgradeSystem", "Upgrade_Brains"}, {"bloodUpgradeSystem", "Upgrade_Blood"},
        {"bonesUpgradeSystem", "Upgrade_Bones"}, {"watchBrainsSystem", "Watch_Brains"},
        {"watchBloodSystem", "Watch_Blood"}, {"watchBonesSystem", "Watch_Bones"},
        {"dailyMissionsGrabFreeItemsSystem", "Watch_Store"}, {"openWoodenChestSystem", "Chest_Wooden"},
        {"openSilverChestSystem", "Chest_Silver"}, {"openChestSystem", "Chest_Open"},
        {"mergeEquipmentSystem", "MK_Merge"}, {"useEquipmentSystem", "MK_Equipment"},
        {"knightAliveSystem", "MK_Survive"}};
    std::set<std::string> ids;
    const nlohmann::json initializer = ReadJson(kAssets / "systems/DailyMissionsInitializer.json");
    // Only a string value counts as wired. A field set to null, or one absent from the file,
    // leaves its id out of the result, and a schedule using that id then fails.
    for (const auto& [field, value] : initializer.items())
        if (idOfField.contains(field) && value.is_string()) ids.insert(idOfField.at(field));
    return ids;
}

TEST(ShippedDailyMissions, EveryDayOfEveryDifficultyHasThreeTrackedAndNamedMissions) {
    const nlohmann::json defaults = ReadJson(kAssets / "remote_config_defaults.json");
    // Parse() takes JSON text, so the section is turned back into a string. at() throws if the
    // defaults have no DailyMissions section.
    const DailyMissionsConfig config = DailyMissionsConfig::Parse(defaults.at("DailyMissions").dump());
    std::set<std::string> texts;
    const nlohmann::json localization = ReadJson(kAssets / "tables/Localization.json");
    for (const auto& row : localization.at("items")) texts.insert(row.at("key").get<std::string>());
    const std::set<std::string> wired = WiredIds();
    for (const auto* plans : {&config.Missions_Easy, &config.Missions_Medium, &config.Missions_Hard}) {
        // Both checks end the test on failure. The first protects the dereferences after it, and
        // the second stops an empty schedule from passing without a single mission being looked
        // at.
        ASSERT_TRUE(plans->has_value());
        ASSERT_FALSE((*plans)->empty());
        for (const DailyMissionsDifficultyConfig& plan : **plans) {
            const std::vector<DailyMissionsTaskData> missions = plan.GetMissions();
            EXPECT_EQ(missions.size(), 3u);
            // The set starts afresh for each plan, so an id may return on another day but not
            // twice in the same one.
            std::set<std::string> ids;
            for (const DailyMissionsTaskData& mission : missions) {
                SCOPED_TRACE(mission.Id);
                EXPECT_TRUE(wired.contains(mission.Id)) << "no tracker: the mission would be dropped";
                EXPECT_TRUE(ids.insert(mission.Id).second) << "twice in one day";
                // For Collect_Blood the table needs the keys DailyMissions_Id_Collect_Blood and
                // DailyMissions_Id_Collect_Blood_Desc. Only the keys are compared, not the wording
                // behind them.
                EXPECT_TRUE(texts.contains("DailyMissions_Id_" + mission.Id));
                EXPECT_TRUE(texts.contains("DailyMissions_Id_" + mission.Id + "_Desc"));
            }
        }
    }
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::DailyMissions
