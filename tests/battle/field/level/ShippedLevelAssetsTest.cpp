// The level's shipped system assets load through the installer's asset set: every field names
// an asset of the right kind, and the human count has one asset for its two field names.
#include <gtest/gtest.h>

#include <string>

#include "battle/BattleComponents.h"
#include "battle/field/level/CalcUnitsCountSystem.h"
#include "battle/field/level/LevelCompletionSystem.h"
#include "battle/field/level/LevelRevealSystems.h"
#include "battle/field/level/LevelTimeSystems.h"
#include "battle/field/input/TouchSystem.h"
#include "battle/field/spawn/ActionOnClickSystem.h"
#include "battle/field/spawn/ZombieSpawnOnClickSystem.h"
#include "battle/field/spawn/ZombieTypeSystem.h"
#include "foundation/globals/ScriptableGlobalVariable.h"
#include "foundation/install/ScriptableAssetSet.h"
#include "platform/ecs/System.h"
#include "platform/engine/Engine.h"
#include "tests/battle/support/BattleBench.h"

namespace BWK::Hollowmere::ECS::Code::Level::Testing {
namespace {

using Simulation::Testing::BattleBench;

TEST(ShippedLevelAssets, EverySystemLoadsWithItsReferences) {
    BattleBench bench({.systems = {}});
    Simulation::RegisterLevelAssets();
    auto set = Velloran::Install::ScriptableAssetSet::Create(bench.GetEngine().GetAssets());
    for (const char* name : {"LevelCompletionSystem", "LevelTimeSystem", "LevelTimeOverFailSystem", "CalcUnitsCountSystem",
                             "UnitShowInStatsSystem", "LevelBossRevealSystem", "LevelUnitRevealSystem", "TouchSystem",
                             "ZombieTypeSystem", "ActionOnClickSystem", "ZombieSpawnOnClickSystem",
                             "BotAutoSpawnZombiesSystem"}) {
        std::shared_ptr<hm::ecs::Initializer> system;
        EXPECT_NO_THROW(system = set->TryLoad<hm::ecs::Initializer>(std::string("systems/") + name)) << name;
        EXPECT_NE(system, nullptr) << name;
    }
    // The counter's "levelCurrentHumanCount" and the completion rule's "levelCurrentHumansCount"
    // name one global: a count the counter writes is the one the rule reads.
    auto humans = set->TryLoad<Skerrow::Globals::ScriptableGlobal<Skerrow::Globals::GlobalVariableInt>>(
        "globals/LevelCurrentHumansCount");
    ASSERT_NE(humans, nullptr);
    EXPECT_EQ(set->TryLoad("globals/LevelCurrentHumanCount"), nullptr) << "no second spelling";
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::Level::Testing
