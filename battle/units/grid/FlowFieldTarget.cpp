/*
 * Ties a flow-field target entity to a scene object's life: Load reads the category and point,
 * Awake publishes them on a new entity, and OnDestroy removes it.
 */
#include "battle/units/grid/FlowFieldTarget.h"

#include <algorithm>

#include "platform/ecs/Runner.h"
#include "platform/ecs/World.h"
#include "platform/engine/scene/ComponentReader.h"

namespace BWK::Hollowmere::ECS::Code::Simulation {

void SpecialFlowFieldTargetProvider::Load(hm::engine::ComponentReader& reader) {
    category_ = reader.String("category");
    reader.ObjectRef("point", [this](hm::engine::SceneObject& object) { point_ = &object; });
}

void SpecialFlowFieldTargetProvider::Awake() {
    // Must come before the Add below, which hands point_ to the component.
    if (!point_) point_ = &GetSceneObject();
    entity_ = hm::ecs::World::Default().CreateEntity();
    entity_.Add<Components::SpecialFlowFieldTargetComponent>(
        Components::SpecialFlowFieldTargetComponent{.point = point_, .category = category_});
}

void SpecialFlowFieldTargetProvider::OnDestroy() {
    // The world may have ended before the scene (shutdown): then the entity went with it.
    const auto& worlds = hm::ecs::Runner::Worlds();
    // The entity's world is only compared with the live ones until it is found among them.
    if (std::find(worlds.begin(), worlds.end(), entity_.GetWorld()) != worlds.end()) entity_.Destroy();
    entity_ = {};
}

}  // namespace BWK::Hollowmere::ECS::Code::Simulation
