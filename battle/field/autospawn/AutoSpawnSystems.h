#pragma once
// Zombies that come without a tap, and how long the player has left the battle alone:
//   AutoSpawnZombiesSystem             while the level runs, each unit type with an auto-spawn
//       count counts its AutoSpawnTime down and then sends that many zombies out of the
//       graveyard, one a frame; Progress() is the countdown shown by the menu (the last counted
//       type of the frame sets it). Leaving the scene rewinds every countdown to its full time.
//   CalcTimeSinceLastZombieSpawnSystem secondsSinceLastZombieSpawn: 0 while the level is not
//       running and in any frame that spawned a zombie, else it grows by the frame's time
//   CalcTimeWhileEnergyIsFullSystem    secondsWhileEnergyIsFull: grows while the location's
//       energy is at its limit in a running level, else 0
//
//   {"type": "AutoSpawnZombiesSystem", "constructions": "models/Constructions", "units": "models/Units",
//    "unitSpawnRequestedEvent": "globals/UnitSpawnRequestedEvent", "levelRunning": "globals/LevelRunning"}
//   {"type": "CalcTimeSinceLastZombieSpawnSystem", "levelRunning": "globals/LevelRunning",
//    "unitSpawnedEvent": "globals/UnitSpawnedEvent", "secondsSinceLastZombieSpawn": "globals/SecondsSinceLastZombieSpawn"}
//   {"type": "CalcTimeWhileEnergyIsFullSystem", "currencies": "models/Currencies", "levelRunning": "globals/LevelRunning",
//    "secondsWhileEnergyIsFull": "globals/SecondsWhileEnergyIsFull", "locationKey": "globals/LocationKey"}
//
// The countdowns live in the unit models, so they carry over from level to level within a run.
// Main thread only.

#include <memory>

#include "battle/units/components/UnitEvents.h"
#include "foundation/ecs/LookupFilter.h"
#include "foundation/ecs/SingletonFilter.h"
#include "foundation/globals/GlobalVariables.h"
#include "foundation/globals/InlineVariable.h"
#include "foundation/install/ScriptableAsset.h"
#include "meta/world/LocationDefComponent.h"
#include "platform/ecs/System.h"

namespace BWK::Hollowmere::ECS::Code::Construction {
class ConstructionsModel;
}
namespace BWK::Hollowmere::ECS::Code::Units {
class UnitsModel;
}
namespace BWK::Hollowmere::ECS::Code::Currencies {
class CurrenciesModel;
}
namespace BWK::Hollowmere::ECS::Code::UnitSpawn {
struct GraveyardSpawnPointComponent;
}

namespace BWK::Hollowmere::ECS::Code::ZombieSpawn {

class AutoSpawnZombiesSystem final : public Velloran::Install::ScriptableAsset, public hm::ecs::UpdateSystem {
public:
    struct Setup {
        const Construction::ConstructionsModel* constructions = nullptr;  // null: no type needs one
        Units::UnitsModel* units = nullptr;
        Simulation::Events::UnitSpawnRequestedEvent* unitSpawnRequestedEvent = nullptr;
        Skerrow::Globals::GlobalVariableBool* levelRunning = nullptr;
    };

    AutoSpawnZombiesSystem();
    explicit AutoSpawnZombiesSystem(Setup setup);
    ~AutoSpawnZombiesSystem() override;

    void ReadFields(hm::engine::AssetReader& reader) override;
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;
    void Dispose() override;

    // 0 to 1: how far the last counted countdown has run.
    float Progress() const { return progress_.Value(); }

private:
    Setup setup_;
    Skerrow::InlineVariable<float> progress_{0.0f};
    std::unique_ptr<Skerrow::SingletonFilter<UnitSpawn::GraveyardSpawnPointComponent>> graveyard_;
};

class CalcTimeSinceLastZombieSpawnSystem final : public Velloran::Install::ScriptableAsset,
                                                 public hm::ecs::UpdateSystem {
public:
    struct Setup {
        Skerrow::Globals::GlobalVariableBool* levelRunning = nullptr;
        Simulation::Events::UnitSpawnedEvent* unitSpawnedEvent = nullptr;
        Skerrow::Globals::GlobalVariableFloat* secondsSinceLastZombieSpawn = nullptr;
    };

    CalcTimeSinceLastZombieSpawnSystem() = default;
    explicit CalcTimeSinceLastZombieSpawnSystem(Setup setup) : setup_(setup) {}

    void ReadFields(hm::engine::AssetReader& reader) override;
    void OnUpdate(float deltaTime) override;

private:
    bool ZombieSpawnedThisFrame();

    Setup setup_;
};

class CalcTimeWhileEnergyIsFullSystem final : public Velloran::Install::ScriptableAsset, public hm::ecs::UpdateSystem {
public:
    struct Setup {
        const Currencies::CurrenciesModel* currencies = nullptr;
        Skerrow::Globals::GlobalVariableBool* levelRunning = nullptr;
        Skerrow::Globals::GlobalVariableFloat* secondsWhileEnergyIsFull = nullptr;
        Skerrow::Globals::GlobalVariableString* locationKey = nullptr;
    };

    CalcTimeWhileEnergyIsFullSystem();
    explicit CalcTimeWhileEnergyIsFullSystem(Setup setup);
    ~CalcTimeWhileEnergyIsFullSystem() override;

    void ReadFields(hm::engine::AssetReader& reader) override;
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Setup setup_;
    std::unique_ptr<Skerrow::LookupFilter<Locations::LocationDefComponent>> locations_;
};

}  // namespace BWK::Hollowmere::ECS::Code::ZombieSpawn
