/*
 * Passes two small scene-object jobs to the engine: reading an object's own active flag, and
 * keeping an object across scene loads.
 */
#include "foundation/presentation/SceneObjectHelpers.h"

#include "platform/engine/Engine.h"
#include "platform/engine/scene/SceneObject.h"

namespace Plugins::Vantor {

bool EnsureSceneObjectInactive::Active() const { return GetSceneObject().ActiveSelf(); }

void PersistentSceneObject::Awake() { hm::engine::Engine::Instance().Scenes().DontDestroyOnLoad(GetSceneObject()); }

}  // namespace Plugins::Vantor
