#pragma once
// Physics for the battle's ground plane on Box2D: the world's (x, z) is Box2D's (x, y), and a
// turn about the world's up axis is a Box2D angle (negated: yaw turns +z towards +x, Box2D's
// angles turn +x towards +y). Gravity is zero; height only matters to queries.
//
// - Bodies and colliders are components (Rigidbody, BoxCollider); they join the world while
//   enabled on active objects. A collider belongs to the nearest enabled Rigidbody on its object
//   or above it, otherwise it is static. Boxes stand upright: only their turn about the vertical
//   axis counts, their height is their object's height plus the box's.
// - `Simulate` (the fixed step, 50 per second) first moves bodies whose transforms were moved by
//   code, applies pending MoveRotation / MovePosition, steps the world, and writes each body's
//   position and turn back to its transform.
// - Bodies of one crowd (Rigidbody::SetCrowd) never collide with each other.
// - Layers: a collider's layer is its object's layer; `IgnoreLayerCollision` stops two layers
//   from colliding. Queries take a layer mask (bit n = layer n) and see triggers as asked.
// - Queries use the bodies' poses as of the last step (or `SyncTransforms`), like the step does.
// Ray casts are 3-D: a ray from a camera above meets a box where it passes through its footprint
// within its height. Results come nearest first (ray casts) or by collider id (overlaps).

#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/camera/Ray.h"
#include "platform/engine/physics/OrientedBox.h"
#include "platform/engine/physics/RaycastHit.h"
#include "platform/engine/scene/Layers.h"

class b2World;
class b2DynamicTree;
class b2Body;

namespace hm::engine {

class BoxCollider;
class Rigidbody;
class Transform;

class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;
    // Box2D's group of a crowd's fixtures (fixtures of one negative group never collide).
    static short CrowdGroup(int crowd) { return static_cast<short>(-crowd); }

    Physics();
    ~Physics();
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    bool QueriesHitTriggers() const { return queriesHitTriggers_; }
    void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;

    // ---- queries
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                 int layerMask = Layers::kDefaultRaycastLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
    bool Raycast(const Ray& ray, float maxDistance = kInfinity, int layerMask = Layers::kDefaultRaycastLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
    // Fills at most `hits.size()` hits, nearest first; returns how many.
    int RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> hits, float maxDistance = kInfinity,
                        int layerMask = Layers::kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                       int layerMask = Layers::kDefaultRaycastLayers,
                                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
    std::vector<BoxCollider*> OverlapBox(glm::vec3 center, glm::vec3 halfExtents,
                                         glm::quat orientation = glm::quat(1, 0, 0, 0),
                                         int layerMask = Layers::kAllLayers,
                                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
    int OverlapBoxNonAlloc(glm::vec3 center, glm::vec3 halfExtents, std::span<BoxCollider*> results,
                           glm::quat orientation = glm::quat(1, 0, 0, 0), int layerMask = Layers::kAllLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
    bool CheckBox(glm::vec3 center, glm::vec3 halfExtents, glm::quat orientation = glm::quat(1, 0, 0, 0),
                  int layerMask = Layers::kAllLayers,
                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;

    // ---- stepping
    void Simulate(float seconds);
    // Moves bodies to where code put their transforms since the last step.
    void SyncTransforms();
    long long StepCount() const { return steps_; }
    size_t BodyCount() const;

    // ---- for Rigidbody and BoxCollider
    b2World& World() { return *world_; }
    void AddRigidbody(Rigidbody& body);
    void RemoveRigidbody(Rigidbody& body);
    void AddCollider(BoxCollider& collider);
    void RemoveCollider(BoxCollider& collider);
    // Attaches the collider again (its body or shape changed).
    void RebuildCollider(BoxCollider& collider);

private:
    class ContactFilter;
    bool Accepts(const BoxCollider& collider, int layerMask, QueryTriggerInteraction triggers) const;
    std::vector<BoxCollider*> Candidates(glm::vec2 min, glm::vec2 max) const;
    void DestroyStaticBody(BoxCollider& collider);
    // What the physics last knew of a body's transform: the pose it read or wrote there, valid
    // while the transform's version stays `version` (and `known`). Kept next to `bodies_`, slot by
    // slot, so the step's passes read them in a row instead of visiting each transform twice.
    struct Pose {
        Transform* transform = nullptr;
        b2Body* body = nullptr;
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        float yaw = 0.0f;  // YawAngle(rotation)
        std::uint32_t version = 0;
        bool known = false;
        bool wantedKnown = false;
        glm::quat wanted{1.0f, 0.0f, 0.0f, 0.0f};  // the last MoveRotation seen, and its yaw
        float wantedYaw = 0.0f;
    };
    // Moves the body to where code put its transform since the last step.
    static void SyncBody(Rigidbody& body, Pose& pose);
    void SyncStaticColliders();
    void RemoveSlot(size_t slot);
    // The layers of colliders a rigid body carries, or more (a removed one's stays): a query
    // for none of them needs only the static boxes.
    std::uint32_t CarriedLayers() const;

    std::unique_ptr<b2World> world_;
    std::unique_ptr<ContactFilter> filter_;
    std::vector<Rigidbody*> bodies_;
    std::vector<Pose> poses_;  // one per body, in the same slots
    std::vector<BoxCollider*> colliders_;
    std::vector<BoxCollider*> staticColliders_;  // those with a static body, which code may move
    // Their boxes again, apart from the thousands of moving ones in the world's broad phase: the
    // battle's sight lines ask for walls only.
    std::unique_ptr<b2DynamicTree> staticTree_;
    mutable std::uint32_t carriedLayers_ = 0;
    mutable std::uint64_t carriedLayersSeen_ = 0;  // SceneObject::LayerChanges() they were taken at
    std::vector<BoxCollider*> scratch_;  // a reused buffer of AddRigidbody and RemoveRigidbody
    // Both lists lose an entry by moving their last one into its slot: units die by the
    // hundred in a battle of thousands.
    unsigned collisionMask_[Layers::kCount];
    bool queriesHitTriggers_ = true;
    long long steps_ = 0;
};

// From a rotation to the Box2D angle of its turn about the world's up axis, and back.
float YawAngle(glm::quat rotation);    // radians, Box2D's sense
glm::quat YawRotation(float angle);    // radians, Box2D's sense

}  // namespace hm::engine
