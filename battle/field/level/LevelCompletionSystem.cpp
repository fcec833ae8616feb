/*
 * Declares the level completed in the first update where it is running, no humans are left and no
 * spawn request is waiting. levelCompleted is both the result and a latch: once true it ends
 * OnUpdate early, so the event is scheduled once until the flag is cleared. The human count comes
 * from a global that must be kept current elsewhere.
 */
#include "battle/field/level/LevelCompletionSystem.h"

#include "foundation/globals/GlobalsExtensions.h"
#include "foundation/globals/ScriptableGlobalVariable.h"

namespace BWK::Hollowmere::ECS::Code::Level {

using Skerrow::Globals::ScriptableGlobal;

void LevelCompletionSystem::ReadFields(hm::engine::AssetReader& reader) {
    setup_.unitSpawnRequestedEvent =
        &ScriptableGlobal<Simulation::Events::UnitSpawnRequestedEvent>::Read(reader, "unitSpawnRequestedEvent");
    setup_.levelCompletedEvent = &ScriptableGlobal<LevelMap::LevelCompletedEvent>::Read(reader, "levelCompletedEvent");
    setup_.levelCompleted = &ScriptableGlobal<Skerrow::Globals::GlobalVariableBool>::Read(reader, "levelCompleted");
    setup_.levelRunning = &ScriptableGlobal<Skerrow::Globals::GlobalVariableBool>::Read(reader, "levelRunning");
    setup_.levelCurrentHumansCount =
        &ScriptableGlobal<Skerrow::Globals::GlobalVariableInt>::Read(reader, "levelCurrentHumansCount");
}

void LevelCompletionSystem::OnAwake() { Skerrow::SetIfChanged(*setup_.levelCompleted, false); }

void LevelCompletionSystem::Dispose() { Skerrow::SetIfChanged(*setup_.levelCompleted, false); }

void LevelCompletionSystem::OnUpdate(float) {
    if (!setup_.levelRunning->Value() || setup_.levelCompleted->Value() || setup_.levelCurrentHumansCount->Value() != 0)
        return;
    const Simulation::Events::UnitSpawnRequestedEvent& requests = *setup_.unitSpawnRequestedEvent;
    // A count of zero can also mean that units are still on their way, so a request of either
    // state postpones completion to a later update.
    if (requests.IsPublished() || requests.IsScheduled()) return;
    setup_.levelCompleted->SetValue(true);
    setup_.levelCompletedEvent->NextFrame({});
}

}  // namespace BWK::Hollowmere::ECS::Code::Level
