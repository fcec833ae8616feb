#include "foundation/pools/Pool.h"

#include "platform/core/Exceptions.h"
#include "platform/engine/Engine.h"

namespace Velloran::Pools {

using hm::engine::SceneObject;

void Pool::Init(std::shared_ptr<const hm::engine::SceneTemplate> prefab) {
    if (!prefab) throw hm::core::ArgumentNullException("prefab");
    prefab_ = std::move(prefab);
}

void Pool::Awake() {
    // Idle copies are parked here, so they leave the scene they were used in and survive loads.
    hm::engine::Engine::Instance().Scenes().DontDestroyOnLoad(GetSceneObject());
}

SceneObject& Pool::Get(glm::vec3 position, glm::quat rotation, hm::engine::Transform* parent) {
    if (poolDestroyed_) throw hm::core::InvalidOperationException("Cannot get object from destroyed pool");
    SceneObject* object = nullptr;
    while (!stack_.empty() && object == nullptr) {
        SceneObject* candidate = stack_.back().Get();
        stack_.pop_back();
        // Destroyed while idle (or on its way out): dropped.
        if (candidate != nullptr && !candidate->IsDestroyRequested()) object = candidate;
    }
    if (object != nullptr) {
        hm::engine::Transform& transform = object->GetTransform();
        transform.SetParent(parent, true);
        transform.SetPositionAndRotation(position, rotation);
    } else {
        object = &hm::engine::Engine::Instance().Scenes().Instantiate(*prefab_, position, rotation, parent);
    }
    if (!object->ActiveSelf()) object->SetActive(true);
    return *object;
}

void Pool::Return(SceneObject* obj, bool deactivate) {
    if (poolDestroyed_ || obj == nullptr) return;
    if (deactivate) obj->SetActive(false);
    obj->GetTransform().SetParent(&GetTransform(), true);
    stack_.emplace_back(obj);
}

}  // namespace Velloran::Pools
