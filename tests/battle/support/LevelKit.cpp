/*
 * Creates the level's variables and events on demand and wires the level systems to them and to a
 * bench. The factories fetch the kit when the bench runs them, and the systems then keep addresses
 * inside it. The same variables connect the systems: the human count goes to the counter, the
 * time-over rule and the completion rule, and the running and completed flags to both clocks and
 * the completion rule. ResetGlobals therefore belongs after the bench is gone and before the next
 * test builds its own.
 */
#include "tests/battle/support/LevelKit.h"

#include "battle/field/level/CalcUnitsCountSystem.h"
#include "battle/field/level/LevelCompletionSystem.h"
#include "battle/field/level/LevelRevealSystems.h"
#include "battle/field/level/LevelTimeSystems.h"

namespace BWK::Hollowmere::ECS::Code::Level::Testing {

namespace {
// Held by pointer so that a reset can destroy the kit, and the next access can build a fresh one
// with default values.
std::unique_ptr<LevelGlobals> globals;
}  // namespace

// The first call creates the kit, and later calls return the same object until ResetGlobals.
// References taken before a reset must not be used after it.
LevelGlobals& Globals() {
    if (!globals) globals = std::make_unique<LevelGlobals>();
    return *globals;
}

// Does nothing when no kit exists. It also drops the location index that SetTimeLimits links into
// a bench's location row.
void ResetGlobals() { globals.reset(); }

// The order of the list matters: the counter comes first, so the rules further down run after it
// in the same frame. Unit events come from the bench, level state from the kit.
std::vector<BattleBench::SystemFactory> LevelSystems() {
    return {
        [](BattleBench& bench) {
            LevelGlobals& g = Globals();
            return std::make_shared<CalcUnitsCountSystem>(CalcUnitsCountSystem::Setup{
                .levelCurrentHumanCount = &g.levelCurrentHumansCount,
                .levelTotalHumanCount = &g.levelTotalHumanCount,
                .levelCurrentZombieCount = &g.levelCurrentZombieCount,
                .levelCurrentBonesCount = &g.levelCurrentBonesCount,
                .levelCurrentBloodAmount = &g.levelCurrentBloodAmount,
                .levelTotalBloodAmount = &g.levelTotalBloodAmount,
                .levelSpawnedZombieCount = &g.levelSpawnedZombieCount,
                .levelKilledHumansCount = &g.levelKilledHumansCount,
                .unitSpawnedEvent = &bench.EventSet().spawned,
                .unitKilledEvent = &bench.EventSet().killed});
        },
        [](BattleBench& bench) {
            // Both reveal systems take the same setup type and the same spawn request event, but
            // each gets its own list, so bosses and ordinary units are recorded apart. Here
            // unitWasSpawned stays unset; the unit variant below receives it.
            return std::make_shared<LevelBossRevealSystem>(LevelRevealSystemBase::Setup{
                .units = &bench.UnitTypes(),
                .revealed = &Globals().levelRevealedBosses,
                .unitSpawnRequestedEvent = &bench.EventSet().spawnRequested});
        },
        [](BattleBench& bench) {
            return std::make_shared<LevelUnitRevealSystem>(LevelRevealSystemBase::Setup{
                .units = &bench.UnitTypes(),
                .revealed = &Globals().levelRevealedUnits,
                .unitSpawnRequestedEvent = &bench.EventSet().spawnRequested,
                .unitWasSpawned = &Globals().unitWasSpawned});
        },
        [](BattleBench& bench) {
            return std::make_shared<UnitShowInStatsSystem>(UnitShowInStatsSystem::Setup{
                .units = &bench.UnitTypes(), .unitSpawnRequestedEvent = &bench.EventSet().spawnRequested});
        },
        [](BattleBench&) {
            LevelGlobals& g = Globals();
            return std::make_shared<LevelTimeSystem>(LevelTimeSystem::Setup{
                .levelTimeSeconds = &g.levelTimeSeconds, .levelRunning = &g.levelRunning, .levelCompleted = &g.levelCompleted});
        },
        [](BattleBench& bench) {
            LevelGlobals& g = Globals();
            // The time-over rule also gets the bench's location key, the link to the location
            // whose limits SetTimeLimits fills in. The extra tries and the extra-play event come
            // from the kit, so a test can set or raise them directly.
            return std::make_shared<LevelTimeOverFailSystem>(LevelTimeOverFailSystem::Setup{
                .levelCompleted = &g.levelCompleted,
                .levelRunning = &g.levelRunning,
                .levelFailedTimeOver = &g.levelFailedTimeOver,
                .levelCurrentHumansCount = &g.levelCurrentHumansCount,
                .levelExtraTriesCount = &g.levelExtraTriesCount,
                .totalSecondsToLevelFail = &g.totalSecondsToLevelFail,
                .currentSecondsToLevelFail = &g.currentSecondsToLevelFail,
                .ignoreTimeFail = &g.ignoreTimeFail,
                .locationKey = &bench.Economy().locationKey,
                .addedExtraPlayEvent = &g.addedExtraPlayEvent});
        },
        [](BattleBench& bench) {
            LevelGlobals& g = Globals();
            // Shares levelCompleted and levelRunning with the clocks above, so a change to either
            // flag is visible to all of them.
            return std::make_shared<LevelCompletionSystem>(
                LevelCompletionSystem::Setup{.unitSpawnRequestedEvent = &bench.EventSet().spawnRequested,
                                             .levelCompletedEvent = &g.levelCompletedEvent,
                                             .levelCompleted = &g.levelCompleted,
                                             .levelRunning = &g.levelRunning,
                                             .levelCurrentHumansCount = &g.levelCurrentHumansCount});
        },
    };
}

// The level systems are appended, so they see what the unit systems did earlier in the same frame.
std::vector<BattleBench::SystemFactory> UnitAndLevelSystems() {
    std::vector<BattleBench::SystemFactory> systems = BattleBench::UnitSystems();
    const std::vector<BattleBench::SystemFactory> level = LevelSystems();
    systems.insert(systems.end(), level.begin(), level.end());
    return systems;
}

// Replaces the row's limits and points its index at the kit, so a test picks the level by setting
// locationIndex. With limits {30, 60}, the list holds one entry for each of two levels. Call it
// again after a ResetGlobals, because the row keeps the old address.
void SetTimeLimits(BattleBench& bench, std::vector<std::int32_t> limits) {
    auto& row = bench.Economy().location.Get<Locations::LocationDefComponent>();
    row.timeLimitSeconds = std::move(limits);
    row.currentIndex = &Globals().locationIndex;
}

}  // namespace BWK::Hollowmere::ECS::Code::Level::Testing
