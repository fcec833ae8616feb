// The ten shipped towns: each location scene of the campaign has its level's control root, every
// town generates without an error, its spawn points stand on cells the spatial grid finds
// walkable inside the walls, it holds the defenders the campaign names up to its level, each with
// the name its reveal shows, a boss exactly where the level map marks one, and the towns grow
// level by level.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/field/location/LocationControl.h"
#include "battle/field/location/LocationGeneratorElement.h"
#include "battle/units/grid/QuadrantSystem.h"
#include "foundation/FoundationComponents.h"
#include "meta/models/units/UnitsModel.h"
#include "platform/core/Log.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/scene/SceneOperation.h"
#include "platform/engine/scene/Transform.h"
#include "tests/battle/field/location/LocationTestKit.h"

namespace BWK::Hollowmere::Scripts::LocationGenerator {
namespace {

using hm::engine::SceneObject;
using QuadrantSystem = ECS::Code::Simulation::Systems::QuadrantSystem;

struct Level {
    std::string scene;
    std::string controlRoot;
    std::vector<std::string> newEnemies;
    bool hasBoss = false;
};

std::vector<Level> CampaignLevels() {
    std::ifstream file(std::string(HM_ASSETS_DIR) + "/tables/Locations.json");
    const nlohmann::json table = nlohmann::json::parse(file);
    const nlohmann::json& campaign = table.at("items").at(0);
    std::vector<Level> levels;
    for (size_t i = 0; i < campaign.at("scenes").size(); ++i) {
        Level level{campaign["scenes"][i], campaign["controlRoots"][i], {}, campaign["hasBoss"][i].get<bool>()};
        std::stringstream enemies(campaign["newEnemyTypes"][i].get<std::string>());
        for (std::string key; std::getline(enemies, key, ',');) level.newEnemies.push_back(key);
        levels.push_back(std::move(level));
    }
    return levels;
}

// The localization keys that have an English text.
std::set<std::string> LocalizedKeys() {
    std::ifstream file(std::string(HM_ASSETS_DIR) + "/tables/Localization.json");
    const nlohmann::json table = nlohmann::json::parse(file);
    std::set<std::string> keys;
    for (const nlohmann::json& row : table.at("items"))
        if (!row.value("english", "").empty()) keys.insert(row.at("key").get<std::string>());
    return keys;
}

const hm::engine::Transform* FindNamed(const hm::engine::Transform& from, const std::string& name) {
    if (from.GetSceneObject().Name() == name) return &from;
    for (int i = 0; i < from.ChildCount(); ++i)
        if (const hm::engine::Transform* found = FindNamed(from.GetChild(i), name)) return found;
    return nullptr;
}

class ShippedTownsTest : public testing::LocationTest {
protected:
    // The towns' installer objects carry the foundation's scene installer; they stay inactive here.
    ShippedTownsTest() : LocationTest(Bench::CoreSystems()) { BWK::Foundation::RegisterFoundationComponents(bench.GetEngine().Components()); }

    LocationControl* Load(const Level& level) {
        auto operation = Scenes().LoadSceneAsync(level.scene);
        for (int i = 0; i < 120 && !operation->IsDone(); ++i) bench.Step();
        EXPECT_TRUE(operation->IsDone() && !operation->Failed()) << operation->ErrorMessage();
        hm::engine::Scene* scene = Scenes().GetSceneByName(level.scene);
        return scene ? LocationControl::FindInScene(*scene, level.controlRoot) : nullptr;
    }
};

TEST_F(ShippedTownsTest, EveryTownGeneratesWithoutAnErrorAndItsSpawnPointsStandOnWalkableCells) {
    const std::vector<Level> levels = CampaignLevels();
    ASSERT_EQ(levels.size(), 10u);
    const std::set<std::string> localized = LocalizedKeys();
    std::set<std::string> named;  // the defenders the campaign has named so far
    int lastWidth = 0;
    bench.Step();  // the grid exists
    QuadrantSystem& grid = bench.System<QuadrantSystem>();
    for (const Level& level : levels) {
        SCOPED_TRACE(level.scene + " / " + level.controlRoot);
        named.insert(level.newEnemies.begin(), level.newEnemies.end());
        LocationControl* control = Load(level);
        ASSERT_NE(control, nullptr) << "no control root";
        EXPECT_FALSE(control->GetSceneObject().ActiveSelf()) << "the level start activates it";
        control->GetSceneObject().SetActive(true);

        hm::core::ScopedLogCapture log(hm::core::LogLevel::Warning);
        control->UpdateWorld();
        for (const auto& record : log->Records()) ADD_FAILURE() << record.message;
        for (const auto& reference : control->Elements())
            EXPECT_NE(reference->InstantiatedElement(), nullptr) << reference->GetSceneObject().Name();

        // The grid samples the generated town as the battle's grid will.
        bench.GetEngine().GetPhysics().SyncTransforms();
        grid.RebuildFlowField();
        const float halfWidth = static_cast<float>(control->GridWidth()) * LocationControl::FIELD_STEP / 2.0f;
        const float halfHeight = static_cast<float>(control->GridHeight()) * LocationControl::FIELD_STEP / 2.0f;
        std::set<std::string> defenders;
        std::vector<std::string> bosses;
        SceneObject& generated = *control->GetData().currentRoot;
        for (const LocationGeneratorSpawnPoint* point : generated.GetComponentsInChildren<LocationGeneratorSpawnPoint>()) {
            const glm::vec3 p = point->GetTransform().Position();
            const std::string where = point->GetSceneObject().Path();
            EXPECT_TRUE(grid.IsWalkableArea(p)) << where << " at " << p.x << ", " << p.z;
            EXPECT_LT(std::fabs(p.x), halfWidth) << where;
            EXPECT_LT(std::fabs(p.z), halfHeight) << where;
            EXPECT_TRUE(bench.UnitTypes().Has(point->UnitType())) << where << ": " << point->UnitType();
            if (defenders.insert(point->UnitType()).second && bench.UnitTypes().Has(point->UnitType()) &&
                bench.UnitTypes().Get(point->UnitType()).IsBoss())
                bosses.push_back(point->UnitType());
            // The level's reveals name every type they show: a type without a text would show its key.
            EXPECT_TRUE(localized.contains("Unit_" + point->UnitType())) << where << ": " << point->UnitType();
        }
        for (const std::string& unit : named) EXPECT_TRUE(defenders.contains(unit)) << "no " << unit << " in town";
        // The level map's boss look and the boss reveal must tell the same story.
        EXPECT_EQ(level.hasBoss, !bosses.empty()) << "the level's boss flag, and its bosses: " << ::testing::PrintToString(bosses);
        const hm::engine::Transform* graveyard = FindNamed(generated.GetTransform(), "Graveyard Spawn Point");
        ASSERT_NE(graveyard, nullptr) << "no graveyard spawn point";
        EXPECT_TRUE(grid.IsWalkableArea(graveyard->Position()));

        EXPECT_GT(control->GridWidth(), lastWidth) << "towns grow";
        lastWidth = control->GridWidth();
    }
}

}  // namespace
}  // namespace BWK::Hollowmere::Scripts::LocationGenerator
