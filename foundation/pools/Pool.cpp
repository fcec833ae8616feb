#include "foundation/pools/Pool.h"

#include "foundation/pools/PoolID.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/Engine.h"

namespace Velloran::Pools {

using hm::engine::SceneObject;

namespace {

// The local scale that gives world scale `world` under a parent of world scale `parent`, as the
// engine works it out when a reparent keeps the world placement (0 under a flattened axis).
glm::vec3 ScaleUnder(glm::vec3 world, glm::vec3 parent) {
    glm::vec3 local;
    for (int i = 0; i < 3; ++i) local[i] = parent[i] == 0.0f ? 0.0f : world[i] / parent[i];
    return local;
}

}  // namespace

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
        // The reparent keeps the world scale; position and rotation are set right after, so
        // working out and restoring the kept world position and rotation would be thrown away.
        if (hm::engine::Transform* from = transform.Parent(); from != parent) {
            // What the transform's own cache gives as its world scale, without refreshing the rest.
            const glm::vec3 scale = from ? from->LossyScale() * transform.LocalScale() : transform.LocalScale();
            transform.SetParent(parent, false);
            transform.SetLocalScale(parent ? ScaleUnder(scale, parent->LossyScale()) : scale);
        }
        transform.SetPositionAndRotation(position, rotation);
    } else {
        object = &hm::engine::Engine::Instance().Scenes().Instantiate(*prefab_, position, rotation, parent);
    }
    if (!object->ActiveSelf()) object->SetActive(true);
    return *object;
}

void Pool::Prewarm(size_t idle) {
    if (poolDestroyed_) throw hm::core::InvalidOperationException("Cannot get object from destroyed pool");
    if (stack_.capacity() < idle) stack_.reserve(idle);
    hm::engine::SceneManager& scenes = hm::engine::Engine::Instance().Scenes();
    hm::engine::Transform& home = GetTransform();
    while (stack_.size() < idle) {
        SceneObject& object = scenes.Instantiate(*prefab_, home.Position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &home);
        object.SetActive(false);
        object.AddComponent<PoolID>();  // as a copy given back carries it, so a Get adds nothing
        stack_.emplace_back(&object);
    }
}

void Pool::Return(SceneObject* obj, bool deactivate) {
    if (poolDestroyed_ || obj == nullptr) return;
    if (deactivate) obj->SetActive(false);
    obj->GetTransform().SetParent(&GetTransform(), true);
    stack_.emplace_back(obj);
}

}  // namespace Velloran::Pools
