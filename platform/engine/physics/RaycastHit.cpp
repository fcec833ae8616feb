/*
 * Resolves a hit's rigid body and transform through its collider on each call, giving null when
 * the hit holds no collider.
 */
#include "platform/engine/physics/RaycastHit.h"

#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/scene/SceneObject.h"

namespace hm::engine {

Rigidbody* RaycastHit::GetRigidbody() const { return collider ? collider->AttachedRigidbody() : nullptr; }
Transform* RaycastHit::GetTransform() const { return collider ? &collider->GetTransform() : nullptr; }

}  // namespace hm::engine
