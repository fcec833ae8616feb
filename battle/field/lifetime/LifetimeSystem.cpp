#include "battle/field/lifetime/LifetimeSystem.h"

#include <algorithm>

#include "platform/ecs/Runner.h"

#include <vector>

#include "foundation/pools/SceneObjectPool.h"
#include "platform/engine/scene/ComponentReader.h"

namespace BWK::Hollowmere::ECS::Code::Lifetime {

void LifetimeSystem::OnAwake() { lifetimes_ = &World().With<LifetimeComponent>().Build(); }

void LifetimeSystem::OnUpdate(float deltaTime) {
    // Kept between frames: a battle ends effects every frame.
    ended_.clear();
    for (hm::ecs::Entity entity : *lifetimes_) {
        LifetimeComponent& life = entity.Get<LifetimeComponent>();
        life.lifetime -= deltaTime;
        if (life.lifetime <= 0.0f) ended_.push_back(entity);
    }
    for (hm::ecs::Entity entity : ended_) {
        const LifetimeComponent life = entity.Get<LifetimeComponent>();
        if (life.autoDestroySceneObject && life.sceneObject) Velloran::Pools::SceneObjectPool::Destroy(life.sceneObject);
        if (entity.IsAlive()) entity.Destroy();
    }
}

void LifetimeProvider::Load(hm::engine::ComponentReader& reader) {
    lifetime_ = reader.Float("lifetime", lifetime_);
    autoDestroySceneObject_ = reader.Bool("autoDestroySceneObject", autoDestroySceneObject_);
}

namespace {

// An effect's object can outlive the world its entity was made in (the world is reset before the
// scenes go at shutdown): a gone world is not asked.
bool Lives(const hm::ecs::Entity& entity) {
    if (entity.IsNull()) return false;
    const auto& worlds = hm::ecs::Runner::Worlds();
    return std::find(worlds.begin(), worlds.end(), entity.GetWorld()) != worlds.end() && entity.IsAlive();
}

}  // namespace

void LifetimeProvider::OnEnable() {
    if (Lives(entity_)) return;
    entity_ = hm::ecs::World::Default().CreateEntity();
    entity_.Set(LifetimeComponent{
        .lifetime = lifetime_, .autoDestroySceneObject = autoDestroySceneObject_, .sceneObject = &GetSceneObject()});
}

void LifetimeProvider::OnDestroy() {
    if (Lives(entity_)) entity_.Destroy();
    entity_ = {};
}

}  // namespace BWK::Hollowmere::ECS::Code::Lifetime
