#pragma once
// The units a battle location places in its scene, and the anchors where the horde enters.
//
//   UnitSpawnPointProvider       a unit stands here when the level loads; keeps an entity with
//       UnitSpawnPointComponent while it lives {"type": "UnitSpawnPointProvider",
//       "unitType": "Police", "fixedRotation": false, "featureCount": 0}
//   GraveyardSpawnPointProvider  one per location: where zombies, bone collectors and the
//       champion come in (each "" or missing: the provider's own object)
//       {"type": "GraveyardSpawnPointProvider", "zombieSpawnPoint": "", "boneCollectorSpawnPoint": "",
//        "megaKnightSpawnPoint": "Gate"}
//
// The generated towns' LocationGeneratorSpawnPoint markers make their spawn points through
// CreateUnitSpawnPoint. UnitSpawnPointUseSystem turns each point into one LevelLoad spawn
// request. Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "battle/units/components/PersistentEvent.h"
#include "platform/ecs/World.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/Ref.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/SceneTemplate.h"

namespace BWK::Hollowmere::ECS::Code::UnitSpawn {

struct UnitSpawnPointComponent {
    static constexpr const char* kDefaultUnitType = "Civilian";

    hm::engine::Ref<hm::engine::SceneObject> vantorTransform{};  // where, and facing
    std::string unitType = kDefaultUnitType;
    std::shared_ptr<const hm::engine::SceneTemplate> customPrefab{};
    bool fixedRotation = false;
    std::int32_t featureCount = 0;  // 0: the unit's own default
    std::shared_ptr<Simulation::PersistentEvent> unitDestroyEvent = std::make_shared<Simulation::PersistentEvent>();
    std::string persistentGuid = NewPersistentGuid();

    // 32 hexadecimal digits, no dashes.
    static std::string NewPersistentGuid();
    void RegeneratePersistentGuid() { persistentGuid = NewPersistentGuid(); }
};

struct UnitSpawnPointUsedMarker {};

struct GraveyardSpawnPointComponent {
    hm::engine::Ref<hm::engine::SceneObject> zombieSpawnPoint{};
    hm::engine::Ref<hm::engine::SceneObject> boneCollectorSpawnPoint{};
    hm::engine::Ref<hm::engine::SceneObject> megaKnightSpawnPoint{};
};

// An entity of the default world with a spawn point at `object`; destroy it with the object.
hm::ecs::Entity CreateUnitSpawnPoint(hm::engine::SceneObject& object, UnitSpawnPointComponent point);
void DestroySpawnEntity(hm::ecs::Entity& entity);

class UnitSpawnPointProvider final : public hm::engine::Component {
public:
    void Load(hm::engine::ComponentReader& reader) override;
    const UnitSpawnPointComponent& Point() const { return point_; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    UnitSpawnPointComponent point_{};
    hm::ecs::Entity entity_{};
};

class GraveyardSpawnPointProvider final : public hm::engine::Component {
public:
    void Load(hm::engine::ComponentReader& reader) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::string zombie_, boneCollector_, megaKnight_;  // paths below the provider; "": itself
    hm::ecs::Entity entity_{};
};

}  // namespace BWK::Hollowmere::ECS::Code::UnitSpawn
