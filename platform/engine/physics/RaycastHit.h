#pragma once
// What a ray cast found: the point and surface normal where the ray entered a collider, the
// distance from the ray's origin, and the collider (with its rigid body, when attached).

#include <glm/glm.hpp>

namespace hm::engine {

class BoxCollider;
class Rigidbody;
class Transform;

struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    BoxCollider* collider = nullptr;

    Rigidbody* GetRigidbody() const;
    Transform* GetTransform() const;
};

// Whether a query sees trigger colliders: as `Physics::QueriesHitTriggers` says, never, or always.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

}  // namespace hm::engine
