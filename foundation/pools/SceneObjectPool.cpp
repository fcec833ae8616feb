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

struct PoolTable {
    std::unordered_map<int, Ref<Pool>> pools;
    // The entry found last: a handed-out copy usually comes back to the pool it was just taken
    // from, and the map's entries stay where they are until the map is cleared, so this is the
    // same answer as a lookup without the hashing.
    int lastKey = 0;
    Ref<Pool>* lastEntry = nullptr;
};

PoolTable& Table() {
    static PoolTable table;
    return table;
}

std::unordered_map<int, Ref<Pool>>& PoolMap() { return Table().pools; }

// The map's entry under `key`, nullptr when there is none.
Ref<Pool>* FindEntry(int key) {
    PoolTable& table = Table();
    if (table.lastEntry != nullptr && table.lastKey == key) return table.lastEntry;
    auto it = table.pools.find(key);
    if (it == table.pools.end()) return nullptr;
    table.lastKey = key;
    table.lastEntry = &it->second;
    return table.lastEntry;
}

void DestroyForGood(SceneObject& object) { hm::engine::Engine::Instance().Scenes().Destroy(object); }

}  // namespace

const std::unordered_map<int, Ref<Pool>>& SceneObjectPool::Pools() { return PoolMap(); }

void SceneObjectPool::ResetForTests() {
    PoolTable& table = Table();
    table.pools.clear();
    table.lastKey = 0;
    table.lastEntry = nullptr;
}

Pool& SceneObjectPool::GetPool(const std::shared_ptr<const SceneTemplate>& prefab) {
    if (!prefab) throw hm::core::ArgumentNullException("prefab");
    const int key = prefab->InstanceId();
    if (const Ref<Pool>* entry = FindEntry(key))
        if (Pool* pool = entry->Get(); pool != nullptr && !pool->PoolDestroyed()) return *pool;

    SceneObject& object = hm::engine::Engine::Instance().Scenes().CreateObject(kPoolObjectName);
    Pool& pool = object.AddComponent<Pool>();
    pool.Init(prefab);
    // Assigning to an existing key keeps its entry in place, so a remembered entry stays right.
    PoolMap().insert_or_assign(key, Ref<Pool>(pool));
    return pool;
}

void SceneObjectPool::Prewarm(const std::shared_ptr<const SceneTemplate>& prefab, size_t idle) {
    GetPool(prefab).Prewarm(idle);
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
    Destroy(*object, deactivate);
}

void SceneObjectPool::Destroy(SceneObject& object, bool deactivate) {
    PoolID* id = object.GetComponent<PoolID>();
    if (id == nullptr) {
        Log::Error("[SceneObjectPool] PoolID component not attached");
        DestroyForGood(object);
        return;
    }
    if (id->PrefabInstanceID == 0 || id->ObjectDestroyed) return;

    const Ref<Pool>* entry = FindEntry(id->PrefabInstanceID);
    Pool* pool = entry == nullptr ? nullptr : entry->Get();
    // A pool whose object was destroyed would neither park nor destroy the copy, leaving it
    // active in the scene for good: it is gone as far as its copies are concerned.
    if (pool == nullptr || pool->PoolDestroyed()) {
        Log::Error("[SceneObjectPool] pool for object not exists");
        id->PrefabInstanceID = 0;
        DestroyForGood(object);
        return;
    }
    id->PrefabInstanceID = 0;
    pool->Return(&object, deactivate);
}

}  // namespace Velloran::Pools
