#pragma once
// The simulation's side of a unit's (or bullet's) body. `position` follows the rigid body every
// frame (SyncTransformsSystem); `velocity` and `rotation` are what movement wants, pushed onto
// the body every physics step (ApplyTransformSystem) unless the entity has TransformNoApplyMarker.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/scene/Ref.h"
#include "platform/engine/scene/SceneObject.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Components {

struct TransformComponent {
    hm::engine::Ref<hm::engine::SceneObject> sceneObject{};
    hm::engine::Ref<hm::engine::Rigidbody> bodyInternal{};
    glm::vec3 position{0.0f};                     // world units; the body's position at the last sync
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};   // wanted facing
    glm::vec3 velocity{0.0f};                     // wanted velocity, world units per second

    glm::vec3 GetPositionAsVector3() const { return position; }
};

// A one-off push (area damage): movement adds it to `velocity` once and removes it.
struct TransformPushBackComponent {
    glm::vec3 pushBackVelocity{0.0f};  // world units per second
};

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Components
