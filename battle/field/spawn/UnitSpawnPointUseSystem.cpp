#include "battle/field/spawn/UnitSpawnPointUseSystem.h"

#include <memory>
#include <vector>

#include "battle/field/spawn/UnitSpawnPoints.h"
#include "foundation/globals/ScriptableGlobalVariable.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/ecs/World.h"
#include "platform/engine/scene/Transform.h"

namespace BWK::Hollowmere::ECS::Code::UnitSpawn {

using Args = Simulation::Events::UnitSpawnRequestedEventArgs;

void UnitSpawnPointUseSystem::ReadFields(hm::engine::AssetReader& reader) {
    setup_.unitSpawnRequestedEvent =
        &Skerrow::Globals::ScriptableGlobal<Simulation::Events::UnitSpawnRequestedEvent>::Read(reader, "unitSpawnRequestedEvent");
}

void UnitSpawnPointUseSystem::OnAwake() {
    if (setup_.unitSpawnRequestedEvent == nullptr)
        throw hm::core::InvalidOperationException("UnitSpawnPointUseSystem needs its unitSpawnRequestedEvent");
    pointsFilter_ = &World().With<UnitSpawnPointComponent>().Without<UnitSpawnPointUsedMarker>().Build();
}

void UnitSpawnPointUseSystem::ApplyOverrides(Args& request, const SerializedUnitSpawnRequest& saved) {
    if (saved.unitType != request.unitType) {
        hm::core::Log::Error("UnitSpawnPointUseSystem", "SpawnUnit unitType mismatch");
        return;
    }
    request.spawnPoint = saved.position;
    request.rotation = saved.rotation;
    request.featureCountOverride = saved.featureCount;
    request.healthOverride = saved.health;
}

void UnitSpawnPointUseSystem::OnUpdate(float) {
    std::vector<std::shared_ptr<Simulation::PersistentEvent>> endFrameActions;
    const std::vector<hm::ecs::Entity> pending(pointsFilter_->begin(), pointsFilter_->end());
    for (hm::ecs::Entity entity : pending) {
        const UnitSpawnPointComponent& point = entity.Get<UnitSpawnPointComponent>();
        const bool hasListener = point.unitDestroyEvent && point.unitDestroyEvent->GetPersistentEventCount() > 0;
        if (const hm::engine::SceneObject* object = point.vantorTransform.Get()) {
            const hm::engine::Transform& transform = object->GetTransform();
            Args request{.unitType = point.unitType,
                         .spawnPoint = transform.Position(),
                         .rotation = point.fixedRotation ? std::optional<glm::quat>(transform.Rotation()) : std::nullopt,
                         .customPrefab = point.customPrefab,
                         .healthOverride = std::nullopt,
                         .featureCountOverride =
                             point.featureCount != 0 ? std::optional<std::int32_t>(point.featureCount) : std::nullopt,
                         .destroyEvent = hasListener ? point.unitDestroyEvent : nullptr,
                         .allowSpawnInNonWalkableArea = false,
                         .spawnType = Args::SpawnType::LevelLoad,
                         .isRankBonusUnit = false,
                         .persistentGuid = point.persistentGuid};
            bool spawn = true;
            if (!point.persistentGuid.empty() && !persistentSpawnRequests_.empty()) {
                const auto saved = persistentSpawnRequests_.find(point.persistentGuid);
                if (saved == persistentSpawnRequests_.end()) {
                    spawn = false;  // its unit had died before the save
                    if (hasListener) endFrameActions.push_back(point.unitDestroyEvent);
                } else {
                    ApplyOverrides(request, saved->second);
                }
            }
            if (spawn) setup_.unitSpawnRequestedEvent->NextFrame(std::move(request));
        }
        entity.Add<UnitSpawnPointUsedMarker>();
    }
    for (const auto& action : endFrameActions) action->Invoke();
}

}  // namespace BWK::Hollowmere::ECS::Code::UnitSpawn
