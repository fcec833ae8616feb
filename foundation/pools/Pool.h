#pragma once
// The pool of one template: a component on a scene object "Pool" of its own that survives scene
// loads, holding the idle copies parked under it, last returned first out.
//
// Use SceneObjectPool (SceneObjectPool.h); these are its steps. Main thread only.

#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/Ref.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/SceneTemplate.h"

namespace Velloran::Pools {

class Pool final : public hm::engine::Component {
public:
    // Throws ArgumentNullException "prefab" for a null template.
    void Init(std::shared_ptr<const hm::engine::SceneTemplate> prefab);

    // An idle copy (or a new one when none is left) under `parent` at the world placement, active.
    // Throws InvalidOperationException "Cannot get object from destroyed pool" once the pool's
    // object is gone.
    hm::engine::SceneObject& Get(glm::vec3 position, glm::quat rotation, hm::engine::Transform* parent);
    // Makes inactive copies until `idle` wait on the stack, room included for as many to come
    // back. Throws like Get for a destroyed pool.
    void Prewarm(size_t idle);
    // Parks `obj` under the pool's object, deactivated when asked. Ignored for a destroyed pool.
    void Return(hm::engine::SceneObject* obj, bool deactivate);

    const std::shared_ptr<const hm::engine::SceneTemplate>& Prefab() const { return prefab_; }
    bool PoolDestroyed() const { return poolDestroyed_; }
    // Idle copies on the stack (destroyed ones included until a Get drops them).
    size_t IdleCount() const { return stack_.size(); }

protected:
    void Awake() override;
    void OnDestroy() override { poolDestroyed_ = true; }

private:
    std::vector<hm::engine::Ref<hm::engine::SceneObject>> stack_;
    std::shared_ptr<const hm::engine::SceneTemplate> prefab_;
    bool poolDestroyed_ = false;
};

}  // namespace Velloran::Pools
