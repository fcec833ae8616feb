#pragma once
// The level's globals and events for the battlefield tests, one object each as the assets make
// them, and the factories that put the level's systems into a BattleBench after the unit systems.

#include <memory>
#include <string>
#include <vector>

#include "battle/field/level/LevelEvents.h"
#include "foundation/globals/GlobalVariables.h"
#include "meta/world/LevelMapEvents.h"
#include "meta/world/LocationDefComponent.h"
#include "tests/battle/support/BattleBench.h"

namespace BWK::Hollowmere::ECS::Code::Level::Testing {

using Skerrow::Globals::GlobalVariableBigDouble;
using Skerrow::Globals::GlobalVariableBool;
using Skerrow::Globals::GlobalVariableInt;
using Skerrow::Globals::GlobalVariableListString;
using Simulation::Testing::BattleBench;

struct LevelGlobals {
    GlobalVariableBool levelRunning{{.name = "LevelRunning", .customKey = ""}};
    GlobalVariableBool levelCompleted{{.name = "LevelCompleted", .customKey = ""}};
    GlobalVariableBool levelFailedTimeOver{{.name = "LevelFailedTimeOver", .customKey = ""}};
    GlobalVariableBool ignoreTimeFail{{.name = "IgnoreTimeFail", .customKey = ""}};
    GlobalVariableBool unitWasSpawned{{.name = "UnitWasSpawned", .customKey = ""}};
    GlobalVariableInt totalSecondsToLevelFail{{.name = "TotalSecondsToLevelFail", .customKey = ""}};
    GlobalVariableInt currentSecondsToLevelFail{{.name = "CurrentSecondsToLevelFail", .customKey = ""}};
    GlobalVariableInt levelExtraTriesCount{{.name = "LevelExtraTriesCount", .customKey = ""}};
    GlobalVariableInt levelTimeSeconds{{.name = "LevelTimeSeconds", .customKey = ""}};
    GlobalVariableInt levelCurrentHumansCount{{.name = "LevelCurrentHumansCount", .customKey = ""}};
    GlobalVariableInt levelTotalHumanCount{{.name = "LevelTotalHumanCount", .customKey = ""}};
    GlobalVariableInt levelCurrentZombieCount{{.name = "LevelCurrentZombieCount", .customKey = ""}};
    GlobalVariableInt levelCurrentBonesCount{{.name = "LevelCurrentBonesCount", .customKey = ""}};
    GlobalVariableBigDouble levelCurrentBloodAmount{{.name = "LevelCurrentBloodAmount", .customKey = ""}};
    GlobalVariableBigDouble levelTotalBloodAmount{{.name = "LevelTotalBloodAmount", .customKey = ""}};
    GlobalVariableInt levelSpawnedZombieCount{{.name = "LevelSpawnedZombieCount", .customKey = ""}};
    GlobalVariableInt levelKilledHumansCount{{.name = "LevelKilledHumansCount", .customKey = ""}};
    GlobalVariableListString levelRevealedBosses{{.name = "LevelRevealedBosses", .customKey = ""}};
    GlobalVariableListString levelRevealedUnits{{.name = "LevelRevealedUnits", .customKey = ""}};
    GlobalVariableInt locationIndex{{.name = "LocationIndex", .customKey = ""}};
    LevelMap::LevelCompletedEvent levelCompletedEvent{"LevelCompletedEvent"};
    AddedExtraPlayEvent addedExtraPlayEvent{"AddedExtraPlayEvent"};
};

// The shared globals for the factories below; one kit per test, made before the bench.
LevelGlobals& Globals();
void ResetGlobals();

// The level's systems in the battle scene's order: counter, reveal collectors and stats marker,
// the two clocks, the completion rule.
std::vector<BattleBench::SystemFactory> LevelSystems();
// The bench's unit systems followed by LevelSystems().
std::vector<BattleBench::SystemFactory> UnitAndLevelSystems();

// The bench's campaign location with a time limit per level and the kit's level index.
void SetTimeLimits(BattleBench& bench, std::vector<std::int32_t> limits);

}  // namespace BWK::Hollowmere::ECS::Code::Level::Testing
