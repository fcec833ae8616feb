#pragma once
// The level's unit counters, kept every frame from three filters and the frame's unit events:
//   humans  living humans with blood (HealthComponent, HumanCategoryMarker, UnitHasBloodMarker,
//           no UnitDeadMarker): levelCurrentHumansCount, and the sum of their health as
//           levelCurrentBloodAmount; the highest of each seen is levelTotalHumanCount and
//           levelTotalBloodAmount
//   zombies every entity with ZombieCategoryMarker, dying ones too: levelCurrentZombieCount
//   bones   every pile (BoneComponent): levelCurrentBonesCount
// and +1 to levelSpawnedZombieCount per UnitSpawnedEvent of a zombie that still exists, +1 to
// levelKilledHumansCount per UnitKilledEvent of a human with blood that still exists. Current
// values are written only when they change. Start sets every counter to 0.
//
//   {"type": "CalcUnitsCountSystem", "levelCurrentHumanCount": "globals/LevelCurrentHumansCount",
//    "levelTotalHumanCount": "globals/LevelTotalHumanCount", "levelCurrentZombieCount": ...,
//    "levelCurrentBonesCount", "levelCurrentBloodAmount", "levelTotalBloodAmount",
//    "levelSpawnedZombieCount", "levelKilledHumansCount", "unitSpawnedEvent", "unitKilledEvent"}

#include "battle/units/components/UnitEvents.h"
#include "foundation/globals/GlobalVariables.h"
#include "foundation/install/ScriptableAsset.h"
#include "platform/ecs/Filter.h"
#include "platform/ecs/System.h"

namespace BWK::Hollowmere::ECS::Code::Level {

class CalcUnitsCountSystem final : public Velloran::Install::ScriptableAsset, public hm::ecs::UpdateSystem {
public:
    struct Setup {
        Skerrow::Globals::GlobalVariableInt* levelCurrentHumanCount = nullptr;
        Skerrow::Globals::GlobalVariableInt* levelTotalHumanCount = nullptr;
        Skerrow::Globals::GlobalVariableInt* levelCurrentZombieCount = nullptr;
        Skerrow::Globals::GlobalVariableInt* levelCurrentBonesCount = nullptr;
        Skerrow::Globals::GlobalVariableBigDouble* levelCurrentBloodAmount = nullptr;
        Skerrow::Globals::GlobalVariableBigDouble* levelTotalBloodAmount = nullptr;
        Skerrow::Globals::GlobalVariableInt* levelSpawnedZombieCount = nullptr;
        Skerrow::Globals::GlobalVariableInt* levelKilledHumansCount = nullptr;
        Simulation::Events::UnitSpawnedEvent* unitSpawnedEvent = nullptr;
        Simulation::Events::UnitKilledEvent* unitKilledEvent = nullptr;
    };

    CalcUnitsCountSystem() = default;
    explicit CalcUnitsCountSystem(Setup setup) : setup_(setup) {}

    void ReadFields(hm::engine::AssetReader& reader) override;
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Setup setup_;
    hm::ecs::Filter* humans_ = nullptr;
    hm::ecs::Filter* zombies_ = nullptr;
    hm::ecs::Filter* bones_ = nullptr;
};

}  // namespace BWK::Hollowmere::ECS::Code::Level
