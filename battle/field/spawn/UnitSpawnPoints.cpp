/*
 * Gives the spawn points placed in a scene an entity in the default world while their scene
 * objects live. Load only stores what it reads, Awake builds the entity from those values and
 * OnDestroy removes it, so Load has to run before Awake. Both providers end through
 * DestroySpawnEntity, which copes with a world that ended first.
 */
#include "battle/field/spawn/UnitSpawnPoints.h"

#include <algorithm>

#include "platform/core/Guid.h"
#include "platform/core/Log.h"
#include "platform/ecs/Runner.h"
#include "platform/engine/scene/ComponentReader.h"
#include "platform/engine/scene/Transform.h"

namespace BWK::Hollowmere::ECS::Code::UnitSpawn {

std::string UnitSpawnPointComponent::NewPersistentGuid() {
    std::string guid = hm::core::NewGuid();
    std::erase(guid, '-');
    return guid;
}

hm::ecs::Entity CreateUnitSpawnPoint(hm::engine::SceneObject& object, UnitSpawnPointComponent point) {
    point.vantorTransform = &object;
    hm::ecs::Entity entity = hm::ecs::World::Default().CreateEntity();
    entity.Set(std::move(point));
    return entity;
}

void DestroySpawnEntity(hm::ecs::Entity& entity) {
    // The world may have ended before the scene (shutdown): then the entity went with it.
    const auto& worlds = hm::ecs::Runner::Worlds();
    // The list of worlds is searched before IsAlive, so an entity whose world has ended is neither
    // asked nor destroyed.
    if (!entity.IsNull() && std::find(worlds.begin(), worlds.end(), entity.GetWorld()) != worlds.end() &&
        entity.IsAlive())
        entity.Destroy();
    // The emptied handle makes a second call do nothing.
    entity = {};
}

// ---- UnitSpawnPointProvider ----

void UnitSpawnPointProvider::Load(hm::engine::ComponentReader& reader) {
    point_.unitType = reader.String("unitType", UnitSpawnPointComponent::kDefaultUnitType);
    point_.customPrefab = reader.OptionalAsset<hm::engine::SceneTemplate>("customPrefab");
    point_.fixedRotation = reader.Bool("fixedRotation", false);
    point_.featureCount = reader.Int("featureCount", 0);
    // Without this key the point keeps the id drawn at its construction, a new one each time, so a
    // saved record cannot match it after a reload.
    if (reader.Has("persistentGuid")) point_.persistentGuid = reader.String("persistentGuid");
}

// The entity gets a copy of the point, but unitDestroyEvent is a shared pointer, so both copies
// use one event.
void UnitSpawnPointProvider::Awake() { entity_ = CreateUnitSpawnPoint(GetSceneObject(), point_); }

void UnitSpawnPointProvider::OnDestroy() { DestroySpawnEntity(entity_); }

// ---- GraveyardSpawnPointProvider ----

void GraveyardSpawnPointProvider::Load(hm::engine::ComponentReader& reader) {
    zombie_ = reader.String("zombieSpawnPoint", "");
    boneCollector_ = reader.String("boneCollectorSpawnPoint", "");
    megaKnight_ = reader.String("megaKnightSpawnPoint", "");
}

void GraveyardSpawnPointProvider::Awake() {
    // A path that finds nothing is logged and falls back to the provider's own object, so none of
    // the three anchors is ever null.
    const auto below = [this](const std::string& path) -> hm::engine::SceneObject* {
        if (path.empty()) return &GetSceneObject();
        hm::engine::Transform* found = GetTransform().Find(path);
        if (found == nullptr) {
            hm::core::Log::Error("GraveyardSpawnPointProvider", "No object '" + path + "' below '" + GetSceneObject().Path() + "'");
            return &GetSceneObject();
        }
        return &found->GetSceneObject();
    };
    entity_ = hm::ecs::World::Default().CreateEntity();
    entity_.Set(GraveyardSpawnPointComponent{.zombieSpawnPoint = below(zombie_),
                                             .boneCollectorSpawnPoint = below(boneCollector_),
                                             .megaKnightSpawnPoint = below(megaKnight_)});
}

void GraveyardSpawnPointProvider::OnDestroy() { DestroySpawnEntity(entity_); }

}  // namespace BWK::Hollowmere::ECS::Code::UnitSpawn
