#pragma once
// The tap that raises a zombie. SpawnAtMousePoint tests, in this order, and refuses the first that
// fails with exactly one ZombieSpawnRejectedEvent (next frame), changing nothing else:
//   "LEVEL_NOT_RUNNING"  levelRunning is false
//   "SELECT_ZOMBIE"      no zombie type is selected, or the type has no card row (logged once)
//   "NO_ENERGY"          the current location's energy is below the spawn cost (equal is enough)
//   "AREA_LOCKED"        the camera's ray through the point misses the ground plane y = 0 (or the
//                        scene has no camera), meets a collider of spawnLockLayerMask within
//                        1000 units, or lands on ground the spatial grid calls not walkable
// Then it subtracts the cost from the energy and raises UnitSpawnRequestedEvent (SpawnByClick) at
// the ground point for the next frame: payment and request always go together.
//
//   {"type": "ZombieSpawnOnClickSystem", "currencies": "models/Currencies",
//    "zombieTypeSystem": "systems/ZombieTypeSystem", "levelRunning": "globals/LevelRunning",
//    "unitSpawnRequestedEvent": "globals/UnitSpawnRequestedEvent",
//    "zombieSpawnRejectedEvent": "globals/ZombieSpawnRejectedEvent", "locationKey": "globals/LocationKey",
//    "spawnLockLayerMask": 0}
//
// The walkability comes from the battle's spatial grid, handed in code (SetWalkableArea) by whoever
// builds the grid; without one every ground point counts as walkable. The camera is the scene's
// CameraComponent. A location key without a row, or an energy key without a currency, throws
// from the table models.

#include <memory>
#include <optional>

#include <glm/vec3.hpp>

#include "battle/field/spawn/ZombieSpawnEvents.h"
#include "battle/units/components/UnitEvents.h"
#include "battle/units/grid/IWalkableArea.h"
#include "foundation/ecs/LookupFilter.h"
#include "foundation/ecs/SingletonFilter.h"
#include "foundation/globals/GlobalVariables.h"
#include "foundation/install/ScriptableAsset.h"
#include "meta/world/LocationDefComponent.h"
#include "platform/ecs/System.h"

namespace BWK::Hollowmere::ECS::Code::Currencies {
class CurrenciesModel;
}
namespace BWK::Hollowmere::ECS::Code::Camera {
struct CameraComponent;
}

namespace BWK::Hollowmere::ECS::Code::ZombieSpawn {

class ZombieTypeSystem;

class ZombieSpawnOnClickSystem final : public Velloran::Install::ScriptableAsset, public hm::ecs::UpdateSystem {
public:
    static constexpr float kSpawnLockRayDistance = 1000.0f;  // world units

    struct Setup {
        const Currencies::CurrenciesModel* currencies = nullptr;
        const Simulation::Systems::IWalkableArea* quadrantSystem = nullptr;  // null: all walkable
        ZombieTypeSystem* zombieTypeSystem = nullptr;
        Skerrow::Globals::GlobalVariableBool* levelRunning = nullptr;
        Simulation::Events::UnitSpawnRequestedEvent* unitSpawnRequestedEvent = nullptr;
        ZombieSpawnRejectedEvent* zombieSpawnRejectedEvent = nullptr;
        int spawnLockLayerMask = 0;  // physics layers; empty: nothing locks
        Skerrow::Globals::GlobalVariableString* locationKey = nullptr;
    };

    ZombieSpawnOnClickSystem() = default;
    explicit ZombieSpawnOnClickSystem(Setup setup) : setup_(setup) {}

    void ReadFields(hm::engine::AssetReader& reader) override;
    void OnAwake() override;
    void OnUpdate(float) override {}

    void SetWalkableArea(const Simulation::Systems::IWalkableArea* area) { setup_.quadrantSystem = area; }

    // A tap at a screen point (pixels from the lower-left corner; z is 0 for taps).
    void SpawnAtMousePoint(float x, float y, float z);
    // The ground point a tap at that screen point raises its zombie on; none where the tap is
    // refused as "AREA_LOCKED" (the rule above, alone: it reads neither level, selection nor energy).
    std::optional<glm::vec3> SpawnPointAt(float x, float y, float z) const;
    // The bot's tap: the world point through the scene camera; nothing without a camera.
    void SpawnAtWorldPoint(glm::vec3 worldPoint);

private:
    void Reject(float x, float y, const char* reason) const;

    Setup setup_;
    std::unique_ptr<Skerrow::LookupFilter<Locations::LocationDefComponent>> locations_;
    std::unique_ptr<Skerrow::SingletonFilter<Camera::CameraComponent>> camera_;
};

}  // namespace BWK::Hollowmere::ECS::Code::ZombieSpawn
