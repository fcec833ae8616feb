/*
 * Mirrors scene colliders and rigid bodies into a Box2D world seen from above: world x and z
 * become its x and y, while height stays with the transforms. Simulate moves the bodies to where
 * their transforms or pending requests want them, steps the world and writes the results back.
 * Queries pick candidates by ground rectangle and then test the full 3D boxes. bodies_ and poses_
 * run in parallel by slot_, and a registered collider hangs on either its owner's body or a static
 * one of its own. RebuildCollider is the place that decides which.
 */
#include "platform/engine/physics/Physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/scene/SceneObject.h"

namespace hm::engine {
namespace {

// Rays without an end are cut here: far beyond any battlefield.
constexpr float kQueryReach = 1.0e5f;  // world units
// Box2D rejects degenerate polygons; a flatter box still queries with its true size.
constexpr float kMinShapeHalfExtent = 0.005f;  // world units
// Smaller differences in position (world units) or angle (radians) count as no move.
constexpr float kPoseTolerance = 1e-6f;
// How many bodies ahead the step's passes ask for memory: a body, its transform and its Box2D
// body lie apart in memory, one cache miss each, and thousands of them are visited in a row.
constexpr size_t kPrefetchAhead = 8;

// Compares bits, not values: 0 and -0 differ, which costs the caller no more than computing a yaw
// again.
bool SameBits(glm::quat a, glm::quat b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void Prefetch(const void* address) { __builtin_prefetch(address); }
void PrefetchTransform(const Transform* t) {
    Prefetch(t);
    Prefetch(reinterpret_cast<const char*>(t) + 64);
}

const glm::vec3 kUp{0.0f, 1.0f, 0.0f};

// RebuildCollider stores the collider's address in the fixture, so it has to stay valid for as
// long as the fixture lives.
BoxCollider* ColliderOf(b2Fixture* fixture) {
    return reinterpret_cast<BoxCollider*>(fixture->GetUserData().pointer);
}

glm::vec2 Ground(glm::vec3 p) { return {p.x, p.z}; }

// Angles are compared as they are, without wrapping: 3.14159 and -3.14159 count as moved though
// they face nearly the same way.
bool Moved(glm::vec2 a, glm::vec2 b, float angleA, float angleB) {
    return std::abs(a.x - b.x) > kPoseTolerance || std::abs(a.y - b.y) > kPoseTolerance ||
           std::abs(angleA - angleB) > kPoseTolerance;
}

// The nearest rigid body in the world on the collider's object or above it.
// (A destroyed component has left the world: a body of its own is gone, a collider unregistered.
// The walks below skip those by that, without collecting into a new list: units come and go all
// battle long.)
Rigidbody* CarrierOf(const BoxCollider& collider) {
    for (SceneObject* o = &collider.GetSceneObject(); o; o = o->Parent())
        for (const auto& component : o->Components())
            if (auto* rb = dynamic_cast<Rigidbody*>(component.get()); rb && rb->Body()) return rb;
    return nullptr;
}

void CollidersBelow(const SceneObject& object, std::vector<BoxCollider*>& out) {
    if (!object.ActiveInHierarchy()) return;
    for (const auto& component : object.Components())
        if (auto* c = dynamic_cast<BoxCollider*>(component.get())) out.push_back(c);
    for (const auto& child : object.Children()) CollidersBelow(*child, out);
}

}  // namespace

// Box2D's angle turns x towards y, here world x towards z, the opposite of a turn from z towards
// x; hence the minus. An object facing +x has forward (1, 0, 0), a yaw of pi/2 and so an angle of
// -pi/2.
float YawAngle(glm::quat rotation) {
    const glm::vec3 forward = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    float yaw = 0.0f;  // turning +z towards +x
    // Looking nearly straight up or down, forward has hardly any ground direction left and atan2
    // would give noise.
    if (forward.x * forward.x + forward.z * forward.z > 1e-8f) {
        yaw = std::atan2(forward.x, forward.z);
    } else {
        const glm::vec3 right = rotation * glm::vec3(1.0f, 0.0f, 0.0f);  // looking straight up or down
        yaw = std::atan2(-right.z, right.x);
    }
    return -yaw;
}

// Undoes YawAngle for an upright object: -pi/2 gives a rotation that faces +x again.
glm::quat YawRotation(float angle) { return glm::angleAxis(-angle, kUp); }

// Box2D asks this before it makes a contact between two fixtures. It replaces the library's own
// rule, so category and mask bits have no effect.
class Physics::ContactFilter final : public b2ContactFilter {
public:
    explicit ContactFilter(const Physics& physics) : physics_(physics) {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        const BoxCollider* ca = ColliderOf(a);
        const BoxCollider* cb = ColliderOf(b);
        if (!ca || !cb) return true;
        const b2Filter& fa = a->GetFilterData();
        // Two fixtures with the same negative group pass through each other whatever their layers;
        // group 0, which static boxes have, never matches here.
        if (fa.groupIndex < 0 && fa.groupIndex == b->GetFilterData().groupIndex) return false;
        return !physics_.GetIgnoreLayerCollision(ca->GetSceneObject().Layer(), cb->GetSceneObject().Layer());
    }

private:
    const Physics& physics_;
};

// Gravity is zero because the plane is the ground. The world keeps only a plain pointer to the
// filter, so filter_ has to live as long as the world uses it.
Physics::Physics()
    : world_(std::make_unique<b2World>(b2Vec2(0.0f, 0.0f))),
      filter_(std::make_unique<ContactFilter>(*this)),
      staticTree_(std::make_unique<b2DynamicTree>()) {
    world_->SetContactFilter(filter_.get());
    // All bits set: every pair of layers collides until told otherwise.
    std::fill(std::begin(collisionMask_), std::end(collisionMask_), ~0u);
}

Physics::~Physics() {
    // Components that outlive the world must not touch it.
    for (BoxCollider* c : colliders_) {
        // With registered_ false and no pointers left, a later RemoveCollider returns at once.
        c->fixture_ = nullptr;
        c->staticBody_ = nullptr;
        c->staticProxy_ = b2_nullNode;
        c->owner_ = nullptr;
        c->registered_ = false;
    }
    for (Rigidbody* rb : bodies_) rb->body_ = nullptr;
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || b < 0 || a >= Layers::kCount || b >= Layers::kCount) return;
    if (ignore) {
        // Both halves are kept in step: ignoring layers 3 and 5 clears bit 5 of entry 3 and bit 3
        // of entry 5.
        collisionMask_[a] &= ~(1u << b);
        collisionMask_[b] &= ~(1u << a);
    } else {
        collisionMask_[a] |= 1u << b;
        collisionMask_[b] |= 1u << a;
    }
}

bool Physics::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || b < 0 || a >= Layers::kCount || b >= Layers::kCount) return false;
    return (collisionMask_[a] & (1u << b)) == 0;
}

size_t Physics::BodyCount() const { return static_cast<size_t>(world_->GetBodyCount()); }

// ---- bodies and colliders

void Physics::AddRigidbody(Rigidbody& rb) {
    if (rb.body_) return;
    const Transform& t = rb.GetTransform();
    b2BodyDef def;
    def.type = rb.kinematic_ ? b2_kinematicBody : b2_dynamicBody;
    const glm::vec2 p = Ground(t.Position());
    def.position.Set(p.x, p.y);
    def.angle = YawAngle(t.Rotation());
    // RemoveRigidbody saves the body's velocities into these fields, so a body that is removed and
    // added again goes on moving.
    def.linearVelocity.Set(rb.velocity_.x, rb.velocity_.y);
    def.angularVelocity = rb.angularVelocity_;
    def.linearDamping = rb.drag_;
    def.angularDamping = rb.angularDrag_;
    def.fixedRotation = rb.freezeRotation_;
    rb.body_ = world_->CreateBody(&def);
    rb.lastPosition_ = p;
    rb.lastAngle_ = def.angle;
    // The slot serves bodies_ and poses_ alike, so both lists are added to together.
    rb.slot_ = bodies_.size();
    bodies_.push_back(&rb);
    poses_.push_back(Pose{.transform = &rb.GetTransform(), .body = rb.body_});
    rb.ApplyMass();
    // Colliders below it that were static, or carried by a body further up, move over.
    std::vector<BoxCollider*>& below = scratch_;
    // scratch_ is shared with RemoveRigidbody; the list must not be refilled while either walks
    // it.
    below.clear();
    CollidersBelow(rb.GetSceneObject(), below);
    for (BoxCollider* c : below)
        if (c->registered_ && CarrierOf(*c) == &rb && c->owner_ != &rb) RebuildCollider(*c);
}

void Physics::RemoveRigidbody(Rigidbody& rb) {
    if (!rb.body_) return;
    std::vector<BoxCollider*>& carried = scratch_;
    carried.clear();
    // Collected first, because DestroyBody takes the fixtures and their list with it.
    for (b2Fixture* f = rb.body_->GetFixtureList(); f; f = f->GetNext())
        if (BoxCollider* c = ColliderOf(f)) carried.push_back(c);
    for (BoxCollider* c : carried) {
        c->fixture_ = nullptr;  // destroyed with the body
        c->owner_ = nullptr;
    }
    rb.velocity_ = {rb.body_->GetLinearVelocity().x, rb.body_->GetLinearVelocity().y};
    rb.angularVelocity_ = rb.body_->GetAngularVelocity();
    world_->DestroyBody(rb.body_);
    // Cleared before the colliders are rebuilt, so that CarrierOf passes over this body and finds
    // one further up or none.
    rb.body_ = nullptr;
    RemoveSlot(rb.slot_);
    for (BoxCollider* c : carried) RebuildCollider(*c);
}

// Fills the gap with the last entry instead of shifting the rest: removing slot 1 of A, B, C, D
// leaves A, D, C, with D's slot set to 1. The order of bodies_ is therefore not stable.
void Physics::RemoveSlot(size_t slot) {
    bodies_[slot] = bodies_.back();
    bodies_[slot]->slot_ = slot;
    bodies_.pop_back();
    poses_[slot] = poses_.back();
    poses_.pop_back();
}

void Physics::AddCollider(BoxCollider& c) {
    if (c.registered_) return;
    c.registered_ = true;
    c.slot_ = colliders_.size();
    colliders_.push_back(&c);
    RebuildCollider(c);
}

void Physics::RemoveCollider(BoxCollider& c) {
    if (!c.registered_) return;
    // Remembered because c.owner_ is cleared below, while the owner's mass can be worked out only
    // once the fixture is gone.
    Rigidbody* owner = c.owner_;
    if (c.fixture_ && owner && owner->body_) owner->body_->DestroyFixture(c.fixture_);
    DestroyStaticBody(c);
    c.fixture_ = nullptr;
    c.owner_ = nullptr;
    c.registered_ = false;
    colliders_[c.slot_] = colliders_.back();
    colliders_[c.slot_]->slot_ = c.slot_;
    colliders_.pop_back();
    if (owner && owner->body_) owner->ApplyMass();
}

void Physics::DestroyStaticBody(BoxCollider& c) {
    if (!c.staticBody_) return;
    // staticTree_ is separate from the world's own tree, so destroying the body alone would leave
    // this entry pointing at the collider.
    if (c.staticProxy_ != b2_nullNode) staticTree_->DestroyProxy(c.staticProxy_);
    c.staticProxy_ = b2_nullNode;
    world_->DestroyBody(c.staticBody_);
    c.staticBody_ = nullptr;
    staticColliders_[c.staticSlot_] = staticColliders_.back();
    staticColliders_[c.staticSlot_]->staticSlot_ = c.staticSlot_;
    staticColliders_.pop_back();
}

// Takes the collider out of whatever body it has and builds it afresh for the present transform,
// size and carrier. It serves a first registration, a changed shape and a change of carrier alike;
// the old owner's mass is worked out before the new one's.
void Physics::RebuildCollider(BoxCollider& c) {
    Rigidbody* previous = c.owner_;
    if (c.fixture_ && previous && previous->body_) previous->body_->DestroyFixture(c.fixture_);
    DestroyStaticBody(c);
    c.fixture_ = nullptr;
    c.owner_ = nullptr;
    if (previous && previous->body_) previous->ApplyMass();

    const Transform& t = c.GetTransform();
    const glm::vec3 scale = glm::abs(t.LossyScale());
    const glm::vec2 center = Ground(t.TransformPoint(c.center_));
    const float angle = YawAngle(t.Rotation());
    b2Body* body = nullptr;
    if (Rigidbody* carrier = CarrierOf(c)) {
        body = carrier->body_;
        c.owner_ = carrier;
    } else {
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position.Set(center.x, center.y);
        def.angle = angle;
        c.staticBody_ = world_->CreateBody(&def);
        c.staticSlot_ = staticColliders_.size();
        staticColliders_.push_back(&c);
        c.staticPosition_ = center;
        c.staticAngle_ = angle;
        body = c.staticBody_;
    }
    // The centre in the body's frame. A static body sits on the centre, so this is (0, 0); with a
    // carrier at (10, 4) and angle 0, a centre at (11, 4) gives (1, 0).
    const b2Vec2 local = body->GetLocalPoint(b2Vec2(center.x, center.y));
    c.localCenter_ = {local.x, local.y};
    c.localAngle_ = angle - body->GetAngle();
    b2PolygonShape box;
    // Box2D takes half sizes: a size of 2 at scale 3 gives 3, and one of 0.004 at scale 1 gives
    // 0.002, raised to 0.005.
    box.SetAsBox(std::max(c.size_.x * scale.x * 0.5f, kMinShapeHalfExtent),
                 std::max(c.size_.z * scale.z * 0.5f, kMinShapeHalfExtent), local, c.localAngle_);
    b2FixtureDef fixture;
    fixture.shape = &box;
    fixture.density = 1.0f;
    fixture.friction = 0.0f;
    fixture.isSensor = c.trigger_;
    fixture.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    // Static boxes keep group 0, so belonging to a crowd does not stop a body from hitting them.
    if (c.owner_) fixture.filter.groupIndex = CrowdGroup(c.owner_->crowd_);
    c.fixture_ = body->CreateFixture(&fixture);
    if (c.owner_) {
        // Bits are only added here. One left behind by a collider that has gone merely sends
        // RaycastNonAlloc down the slower path, while a missing one would hide hits.
        carriedLayers_ |= 1u << c.GetSceneObject().Layer();
        c.owner_->ApplyMass();
    } else {
        c.staticProxy_ = staticTree_->CreateProxy(c.fixture_->GetAABB(0), &c);
    }
}

std::uint32_t Physics::CarriedLayers() const {
    // The set is counted anew when the layer counter differs from the one seen last time, which
    // also drops bits that no carried collider uses now.
    if (carriedLayersSeen_ != SceneObject::LayerChanges()) {
        carriedLayersSeen_ = SceneObject::LayerChanges();
        carriedLayers_ = 0;
        for (const BoxCollider* c : colliders_)
            if (c->owner_) carriedLayers_ |= 1u << c->GetSceneObject().Layer();
    }
    return carriedLayers_;
}

// ---- stepping

void Physics::SyncBody(Rigidbody& rb, Pose& pose) {
    // The same transform as when the pose was taken: the comparison below would come out as
    // it did then, when it found the body where the transform is.
    const Transform& t = *pose.transform;
    if (pose.known && pose.version == t.Version()) return;
    // Position, rotation and yaw are kept for the pass after the step, which needs the height and
    // tilt that Box2D does not have.
    pose.position = t.Position();
    pose.rotation = t.Rotation();
    pose.yaw = YawAngle(pose.rotation);
    pose.version = t.Version();
    pose.known = true;
    const glm::vec2 p = Ground(pose.position);
    // Compared with the pose last shared with Box2D, not with the body's present one.
    if (!Moved(p, rb.lastPosition_, pose.yaw, rb.lastAngle_)) return;
    rb.body_->SetTransform(b2Vec2(p.x, p.y), pose.yaw);
    rb.lastPosition_ = p;
    rb.lastAngle_ = pose.yaw;
}

void Physics::SyncTransforms() {
    for (size_t i = 0; i < bodies_.size(); ++i) SyncBody(*bodies_[i], poses_[i]);
    SyncStaticColliders();
}

void Physics::SyncStaticColliders() {
    for (BoxCollider* c : staticColliders_) {
        const Transform& t = c->GetTransform();
        const glm::vec2 center = Ground(t.TransformPoint(c->center_));
        const float angle = YawAngle(t.Rotation());
        if (!Moved(center, c->staticPosition_, angle, c->staticAngle_)) continue;
        c->staticBody_->SetTransform(b2Vec2(center.x, center.y), angle);
        // The displacement lets the tree stretch its box along the move, so it has to be taken
        // before staticPosition_ is overwritten.
        if (c->staticProxy_ != b2_nullNode)
            staticTree_->MoveProxy(c->staticProxy_, c->fixture_->GetAABB(0),
                                   b2Vec2(center.x - c->staticPosition_.x, center.y - c->staticPosition_.y));
        c->staticPosition_ = center;
        c->staticAngle_ = angle;
    }
}

// Runs in three parts: place the bodies, let Box2D step, copy changed poses back. The list of
// bodies must stay the same throughout, as its length is taken once.
void Physics::Simulate(float seconds) {
    // One pass over the bodies moves each where code put it, then as MovePosition / MoveRotation
    // asked: with thousands of bodies a second pass would fetch each from memory again.
    const size_t count = bodies_.size();
    for (size_t i = 0; i < count; ++i) {
        if (i + kPrefetchAhead < count) {
            Prefetch(bodies_[i + kPrefetchAhead]);
            PrefetchTransform(poses_[i + kPrefetchAhead].transform);
            Prefetch(&poses_[i + kPrefetchAhead].body->GetPosition());
        }
        Rigidbody* rb = bodies_[i];
        SyncBody(*rb, poses_[i]);
        if (!rb->pendingPosition_ && !rb->pendingRotation_) continue;
        const b2Vec2 was = rb->body_->GetPosition();
        const float wasAngle = rb->body_->GetAngle();
        b2Vec2 position = was;
        float angle = wasAngle;
        // A requested height is left out: only x and z reach the body.
        if (rb->pendingPosition_) position.Set(rb->pendingPosition_->x, rb->pendingPosition_->z);
        if (rb->pendingRotation_) {
            // Movement hands most units the facing of the step before: its yaw is known.
            Pose& pose = poses_[i];
            if (!pose.wantedKnown || !SameBits(pose.wanted, *rb->pendingRotation_)) {
                pose.wanted = *rb->pendingRotation_;
                pose.wantedYaw = YawAngle(pose.wanted);
                pose.wantedKnown = true;
            }
            angle = pose.wantedYaw;
        }
        // Movement hands every unit its facing each frame; the same pose again would only make
        // Box2D recompute the body's boxes.
        if (position.x != was.x || position.y != was.y || angle != wasAngle) rb->body_->SetTransform(position, angle);
        // A request is used once. lastPosition_ and lastAngle_ are not updated for it, so the pass
        // after the step sees a difference and writes the transform.
        rb->pendingPosition_.reset();
        rb->pendingRotation_.reset();
    }
    // Before the step, so that bodies collide with static boxes where they are now.
    SyncStaticColliders();
    world_->Step(seconds, kVelocityIterations, kPositionIterations);
    ++steps_;
    for (size_t i = 0; i < count; ++i) {
        if (i + kPrefetchAhead < count) {
            Prefetch(bodies_[i + kPrefetchAhead]);
            Prefetch(&poses_[i + kPrefetchAhead].body->GetPosition());
        }
        Rigidbody* rb = bodies_[i];
        Pose& pose = poses_[i];
        const b2Vec2 p = pose.body->GetPosition();
        const float angle = pose.body->GetAngle();
        // A body at rest keeps its transform (and the objects below it their world values).
        if (p.x == rb->lastPosition_.x && p.y == rb->lastPosition_.y && angle == rb->lastAngle_) continue;
        // The pose was taken before the step, and nothing moves transforms during it.
        Transform& t = *pose.transform;
        t.SetPosition({p.x, pose.position.y, p.y});
        // Adds only the change of yaw, about the world's vertical, so a tilt survives: angle 0.5
        // against a yaw of 0.2 turns the object by 0.3.
        t.SetRotation(glm::normalize(YawRotation(angle - pose.yaw) * pose.rotation));
        rb->lastPosition_ = {p.x, p.y};
        rb->lastAngle_ = angle;
        // The writes have outdated the cached pose; unless it is renewed below, the next SyncBody
        // reads the transform again.
        pose.known = false;
        // A root's world pose is its local one, as just written: the next step need not read it
        // back, unless it would find the body away from it (then it reads, and moves the body).
        if (t.Parent()) continue;
        const glm::quat rotation = t.LocalRotation();
        const float yaw = YawAngle(rotation);
        // Box2D's angle can run past pi: 3.5 comes back from the rotation as about -2.78. The pose
        // then stays unknown and the next SyncBody sets the body to the wrapped angle.
        if (Moved({p.x, p.y}, rb->lastPosition_, yaw, angle)) continue;
        pose.position = t.LocalPosition();
        pose.rotation = rotation;
        pose.yaw = yaw;
        // Taken after both writes, so the next SyncBody finds it equal and returns early if
        // nothing else moved the object.
        pose.version = t.Version();
        pose.known = true;
    }
}

// ---- queries

bool Physics::Accepts(const BoxCollider& c, int layerMask, QueryTriggerInteraction triggers) const {
    if (!c.fixture_) return false;
    if ((static_cast<unsigned>(layerMask) & (1u << c.GetSceneObject().Layer())) == 0) return false;
    if (!c.trigger_) return true;
    switch (triggers) {
        case QueryTriggerInteraction::Ignore: return false;
        case QueryTriggerInteraction::Collide: return true;
        case QueryTriggerInteraction::UseGlobal: return queriesHitTriggers_;
    }
    return false;
}

// The coarse step of the allocating queries. Box2D answers from enlarged bounding boxes, so some
// results may lie outside the rectangle and callers must test exactly.
std::vector<BoxCollider*> Physics::Candidates(glm::vec2 min, glm::vec2 max) const {
    struct Collect final : b2QueryCallback {
        std::vector<BoxCollider*> found;
        bool ReportFixture(b2Fixture* fixture) override {
            if (BoxCollider* c = ColliderOf(fixture)) found.push_back(c);
            return true;
        }
    } collect;
    b2AABB box;
    box.lowerBound.Set(min.x, min.y);
    box.upperBound.Set(max.x, max.y);
    world_->QueryAABB(&collect, box);
    return std::move(collect.found);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) const {
    std::vector<RaycastHit> hits;
    // Written with a negation so that a NaN distance is refused too.
    if (!(maxDistance >= 0.0f) || glm::length(ray.direction) < 1e-6f) return hits;
    const float reach = std::min(maxDistance, kQueryReach);
    const glm::vec3 end = ray.GetPoint(reach);
    const glm::vec2 a = Ground(ray.origin);
    const glm::vec2 b = Ground(end);
    // The rectangle spans the ray's shadow on the ground: from (0, 0) to (3, -4) it runs from (0,
    // -4) to (3, 0).
    for (BoxCollider* c : Candidates(glm::min(a, b), glm::max(a, b))) {
        if (!Accepts(*c, layerMask, triggers)) continue;
        if (auto entry = RayEntersBox(ray, c->WorldBox(), reach))
            hits.push_back(RaycastHit{ray.GetPoint(entry->distance), entry->normal, entry->distance, c});
    }
    // Equal distances go by instance id, so the result does not depend on the order in which the
    // tree was walked.
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& x, const RaycastHit& y) {
        return x.distance < y.distance ||
               (x.distance == y.distance && x.collider->InstanceId() < y.collider->InstanceId());
    });
    return hits;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) const {
    const auto hits = RaycastAll(ray, maxDistance, layerMask, triggers);
    if (hits.empty()) return false;
    // Written only on a hit; after a miss the caller's value is as it was.
    hit = hits.front();
    return true;
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction triggers) const {
    return !RaycastAll(ray, maxDistance, layerMask, triggers).empty();
}

int Physics::RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> hits, float maxDistance, int layerMask,
                             QueryTriggerInteraction triggers) const {
    // The same hits as RaycastAll, the nearest `hits.size()` of them, without allocating: the
    // per-frame sight lines of the battle run through here.
    if (hits.empty() || !(maxDistance >= 0.0f) || glm::length(ray.direction) < 1e-6f) return 0;
    const float reach = std::min(maxDistance, kQueryReach);
    const glm::vec2 a = Ground(ray.origin);
    const glm::vec2 b = Ground(ray.GetPoint(reach));
    // Serves both trees: the world calls ReportFixture, the static tree QueryCallback.
    struct Collect final : b2QueryCallback {
        const Physics* physics;
        const Ray* ray;
        std::span<RaycastHit> hits;
        float reach;
        int layerMask;
        QueryTriggerInteraction triggers;
        size_t count = 0;
        bool ReportFixture(b2Fixture* fixture) override { return Report(ColliderOf(fixture)); }
        bool QueryCallback(std::int32_t proxy) {
            return Report(static_cast<BoxCollider*>(physics->staticTree_->GetUserData(proxy)));
        }
        bool Report(BoxCollider* c) {
            // Returning true goes on with the search, even when the span is full, as a nearer box
            // may still come.
            if (!c || !physics->Accepts(*c, layerMask, triggers)) return true;
            const auto entry = RayEntersBox(*ray, c->WorldBox(), reach);
            if (!entry) return true;
            const RaycastHit hit{ray->GetPoint(entry->distance), entry->normal, entry->distance, c};
            const auto before = [](const RaycastHit& x, const RaycastHit& y) {
                return x.distance < y.distance ||
                       (x.distance == y.distance && x.collider->InstanceId() < y.collider->InstanceId());
            };
            // Insertion into the sorted prefix; the farthest drops out when it is full.
            size_t at = count;
            while (at > 0 && before(hit, hits[at - 1])) --at;
            if (at >= hits.size()) return true;
            // Room for two holding 4 and 9, new hit 6: at is 1, nothing shifts, and 6 replaces 9.
            // With room for three, 9 first moves to place 2 and count becomes 3.
            for (size_t i = std::min(count, hits.size() - 1); i > at; --i) hits[i] = hits[i - 1];
            hits[at] = hit;
            if (count < hits.size()) ++count;
            return true;
        }
    } collect;
    collect.physics = this;
    collect.ray = &ray;
    collect.hits = hits;
    collect.reach = reach;
    collect.layerMask = layerMask;
    collect.triggers = triggers;
    b2AABB box;
    const glm::vec2 lo = glm::min(a, b), hi = glm::max(a, b);
    box.lowerBound.Set(lo.x, lo.y);
    box.upperBound.Set(hi.x, hi.y);
    // The hits are kept in (distance, id) order, so which boxes are visited first does not matter.
    if ((static_cast<std::uint32_t>(layerMask) & CarriedLayers()) == 0)
        staticTree_->Query(&collect, box);
    else
        world_->QueryAABB(&collect, box);
    return static_cast<int>(collect.count);
}

std::vector<BoxCollider*> Physics::OverlapBox(glm::vec3 center, glm::vec3 halfExtents, glm::quat orientation,
                                              int layerMask, QueryTriggerInteraction triggers) const {
    const OrientedBox query{center, glm::abs(halfExtents), glm::normalize(orientation)};
    glm::vec2 min(center.x, center.z), max = min;
    for (int corner = 0; corner < 8; ++corner) {
        // The three low bits pick the signs: corner 5 is binary 101, so (1, -1, 1).
        const glm::vec3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f, (corner & 4) ? 1.0f : -1.0f);
        const glm::vec2 p = Ground(center + query.rotation * (sign * query.halfExtents));
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    std::vector<BoxCollider*> found;
    for (BoxCollider* c : Candidates(min, max))
        if (Accepts(*c, layerMask, triggers) && BoxesOverlap(query, c->WorldBox())) found.push_back(c);
    std::sort(found.begin(), found.end(), [](const BoxCollider* x, const BoxCollider* y) {
        return x->InstanceId() < y->InstanceId();
    });
    return found;
}

int Physics::OverlapBoxNonAlloc(glm::vec3 center, glm::vec3 halfExtents, std::span<BoxCollider*> results,
                                glm::quat orientation, int layerMask, QueryTriggerInteraction triggers) const {
    const auto all = OverlapBox(center, halfExtents, orientation, layerMask, triggers);
    // Five found and room for three gives the three lowest ids and a return of 3.
    const size_t n = std::min(all.size(), results.size());
    std::copy_n(all.begin(), n, results.begin());
    return static_cast<int>(n);
}

bool Physics::CheckBox(glm::vec3 center, glm::vec3 halfExtents, glm::quat orientation, int layerMask,
                       QueryTriggerInteraction triggers) const {
    return !OverlapBox(center, halfExtents, orientation, layerMask, triggers).empty();
}

}  // namespace hm::engine
