#pragma once
// Scene objects that come and go often (units, bullets, effects, bones ...) are taken from a pool
// per template and given back instead of being created and destroyed each time.
//
//   SceneObject& bullet = SceneObjectPool::Instantiate(bulletTemplate, position, rotation, nullptr);
//   ...
//   SceneObjectPool::Destroy(bullet);            // back to its pool, deactivated
//
// Each template gets a `Pool` on a scene object "Pool" of its own that survives scene loads; each
// object handed out carries a `PoolID`. `Instantiate` hands out the copy returned last (or a new
// copy), active, at the world placement under `parent`. `Destroy` takes a Ref, so an object the
// engine already destroyed is seen as gone ("[SceneObjectPool] object is null", a warning), or
// a plain reference to an object the caller knows exists (cheaper on the hot path).
// An object without a PoolID, or whose pool no longer exists, is destroyed for good with an error;
// an object given back twice is ignored. Getting and giving back allocate nothing while an idle
// copy is available. Main thread only, with an engine.

#include <memory>
#include <unordered_map>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "foundation/pools/Pool.h"
#include "foundation/pools/PoolID.h"
#include "platform/engine/scene/Ref.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/SceneTemplate.h"

namespace Velloran::Pools {

class SceneObjectPool {
public:
    static constexpr const char* kPoolObjectName = "Pool";

    // Throws ArgumentNullException "prefab" for a null template, InvalidOperationException when the
    // pool was destroyed in this very frame.
    static hm::engine::SceneObject& Instantiate(const std::shared_ptr<const hm::engine::SceneTemplate>& prefab,
                                                glm::vec3 position, glm::quat rotation,
                                                hm::engine::Transform* parent = nullptr);
    static void Destroy(const hm::engine::Ref<hm::engine::SceneObject>& obj, bool deactivate = true);
    // The same for an object the caller holds right now (so it exists), without taking a Ref.
    static void Destroy(hm::engine::SceneObject& obj, bool deactivate = true);
    // Fills the template's pool with inactive copies until `idle` wait there: a battle whose size
    // is known sets its pools up before the fighting, so that no frame of it builds an object.
    static void Prewarm(const std::shared_ptr<const hm::engine::SceneTemplate>& prefab, size_t idle);
    // The template's pool, made on first use and again after its object was destroyed.
    static Pool& GetPool(const std::shared_ptr<const hm::engine::SceneTemplate>& prefab);

    // Template instance id to pool; entries are replaced, never removed.
    static const std::unordered_map<int, hm::engine::Ref<Pool>>& Pools();
    // Test teardown: forgets every pool (their objects die with the engine's scenes).
    static void ResetForTests();
};

}  // namespace Velloran::Pools
