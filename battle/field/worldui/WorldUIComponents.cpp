#include "battle/field/worldui/WorldUIComponents.h"

#include "battle/field/spawn/UnitSpawnPoints.h"
#include "platform/engine/scene/SceneObject.h"

namespace BWK::Hollowmere::ECS::Code::WorldUI {

void WorldUIParentProvider::Awake() {
    entity_ = hm::ecs::World::Default().CreateEntity();
    entity_.Set(WorldUIParentComponent{.canvasRect = GetSceneObject().GetComponent<hm::engine::RectTransform>()});
}

void WorldUIParentProvider::OnDestroy() { UnitSpawn::DestroySpawnEntity(entity_); }

}  // namespace BWK::Hollowmere::ECS::Code::WorldUI
