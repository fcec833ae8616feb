#pragma once
// Scene objects that live for a fixed time: each entity with LifetimeComponent counts its
// `lifetime` down on scaled time (nothing expires while the game is paused at time scale 0);
// at 0 or less the entity is removed and, with `autoDestroySceneObject`, its scene object goes
// back to its pool (SceneObjectPool) if it still exists. A lifetime of 0 ends on the first frame.
//
//   {"type": "LifetimeSystem"}
//   {"type": "LifetimeProvider", "lifetime": 1.5, "autoDestroySceneObject": true}
//
// The provider makes the entity, for its own object, each time the object is enabled (a pooled
// object lives again) and removes it when the object goes.

#include <vector>

#include "foundation/install/ScriptableAsset.h"
#include "platform/ecs/Filter.h"
#include "platform/ecs/System.h"
#include "platform/ecs/World.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/Ref.h"
#include "platform/engine/scene/SceneObject.h"

namespace BWK::Hollowmere::ECS::Code::Lifetime {

struct LifetimeComponent {
    float lifetime = 0.0f;  // seconds left, scaled time
    bool autoDestroySceneObject = false;
    hm::engine::Ref<hm::engine::SceneObject> sceneObject{};
};

class LifetimeSystem final : public Velloran::Install::ScriptableAsset, public hm::ecs::UpdateSystem {
public:
    void ReadFields(hm::engine::AssetReader&) override {}
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    hm::ecs::Filter* lifetimes_ = nullptr;
    std::vector<hm::ecs::Entity> ended_;
};

class LifetimeProvider final : public hm::engine::Component {
public:
    void Load(hm::engine::ComponentReader& reader) override;

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    float lifetime_ = 0.0f;
    bool autoDestroySceneObject_ = false;
    hm::ecs::Entity entity_{};
};

}  // namespace BWK::Hollowmere::ECS::Code::Lifetime
