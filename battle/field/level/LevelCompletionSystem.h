#pragma once
// The win rule of a battle level: once the level runs, is not over and no human with blood is
// left (levelCurrentHumansCount 0), it sets levelCompleted and raises LevelCompletedEvent for the
// next frame; never while a spawn request is being delivered or queued for the next frame, since a
// unit about to appear keeps the level open. Start and dispose clear levelCompleted.
//
//   assets/systems/LevelCompletionSystem.json:
//   {"type": "LevelCompletionSystem", "unitSpawnRequestedEvent": "globals/UnitSpawnRequestedEvent",
//    "levelCompletedEvent": "globals/LevelCompletedEvent", "levelCompleted": "globals/LevelCompleted",
//    "levelRunning": "globals/LevelRunning", "levelCurrentHumansCount": "globals/LevelCurrentHumansCount"}

#include "battle/units/components/UnitEvents.h"
#include "foundation/globals/GlobalVariables.h"
#include "foundation/install/ScriptableAsset.h"
#include "meta/world/LevelMapEvents.h"
#include "platform/ecs/System.h"

namespace BWK::Hollowmere::ECS::Code::Level {

class LevelCompletionSystem final : public Velloran::Install::ScriptableAsset, public hm::ecs::UpdateSystem {
public:
    struct Setup {
        Simulation::Events::UnitSpawnRequestedEvent* unitSpawnRequestedEvent = nullptr;
        LevelMap::LevelCompletedEvent* levelCompletedEvent = nullptr;
        Skerrow::Globals::GlobalVariableBool* levelCompleted = nullptr;
        Skerrow::Globals::GlobalVariableBool* levelRunning = nullptr;
        Skerrow::Globals::GlobalVariableInt* levelCurrentHumansCount = nullptr;
    };

    LevelCompletionSystem() = default;
    explicit LevelCompletionSystem(Setup setup) : setup_(setup) {}

    void ReadFields(hm::engine::AssetReader& reader) override;
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;
    void Dispose() override;

private:
    Setup setup_;
};

}  // namespace BWK::Hollowmere::ECS::Code::Level
