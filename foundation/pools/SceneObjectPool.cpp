#include "foundation/pools/SceneObjectPool.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"

namespace Velloran::Pools {

using hm::core::Log;
using hm::engine::Ref;
using hm::engine::SceneObject;
using hm::engine::SceneTemplate;

namespace {

std::unordered_map<int, Ref<Pool>>& PoolMap() {
    static std::unordered_map<int, Ref<Pool>> pools;
    return pools;
}

void DestroyForGood(SceneObject& object) { hm::engine::Engine::Instance().Scenes().Destroy(object); }

}  // namespace

const std::unordered_map<int, Ref<Pool>>& SceneObjectPool::Pools() { return PoolMap(); }

void SceneObjectPool::ResetForTests() { PoolMap().clear(); }

Pool& SceneObjectPool::GetPool(const std::shared_ptr<const SceneTemplate>& prefab) {
    if (!prefab) throw hm::core::ArgumentNullException("prefab");
    auto& pools = PoolMap();
    const int key = prefab->InstanceId();
    if (auto it = pools.find(key); it != pools.end())
        if (Pool* pool = it->second.Get(); pool != nullptr && !pool->PoolDestroyed()) return *pool;

    SceneObject& object = hm::engine::Engine::Instance().Scenes().CreateObject(kPoolObjectName);
    Pool& pool = object.AddComponent<Pool>();
    pool.Init(prefab);
    pools.insert_or_assign(key, Ref<Pool>(pool));
    return pool;
}

SceneObject& SceneObjectPool::Instantiate(const std::shared_ptr<const SceneTemplate>& prefab, glm::vec3 position,
                                          glm::quat rotation, hm::engine::Transform* parent) {
    if (!prefab) throw hm::core::ArgumentNullException("prefab");
    SceneObject& object = GetPool(prefab).Get(position, rotation, parent);
    PoolID* id = object.GetComponent<PoolID>();
    if (id == nullptr) id = &object.AddComponent<PoolID>();
    id->PrefabInstanceID = prefab->InstanceId();
    return object;
}

void SceneObjectPool::Destroy(const Ref<SceneObject>& obj, bool deactivate) {
    SceneObject* object = obj.Get();
    if (object == nullptr) {
        Log::Warning("[SceneObjectPool] object is null");
        return;
    }
    PoolID* id = object->GetComponent<PoolID>();
    if (id == nullptr) {
        Log::Error("[SceneObjectPool] PoolID component not attached");
        DestroyForGood(*object);
        return;
    }
    if (id->PrefabInstanceID == 0 || id->ObjectDestroyed) return;

    auto& pools = PoolMap();
    auto it = pools.find(id->PrefabInstanceID);
    Pool* pool = it == pools.end() ? nullptr : it->second.Get();
    // A pool whose object was destroyed would neither park nor destroy the copy, leaving it
    // active in the scene for good: it is gone as far as its copies are concerned.
    if (pool == nullptr || pool->PoolDestroyed()) {
        Log::Error("[SceneObjectPool] pool for object not exists");
        id->PrefabInstanceID = 0;
        DestroyForGood(*object);
        return;
    }
    id->PrefabInstanceID = 0;
    pool->Return(object, deactivate);
}

}  // namespace Velloran::Pools
