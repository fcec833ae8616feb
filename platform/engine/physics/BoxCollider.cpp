/*
 * Keeps a box's settings and passes changes on to Physics, which creates the Box2D side and fills
 * in the fixture and body fields. Centre and size are baked into the fixture's shape, so changing
 * them on a registered collider rebuilds it, while the trigger flag can be switched in place.
 */
#include "platform/engine/physics/BoxCollider.h"

#include <box2d/box2d.h>

#include "platform/engine/Engine.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/scene/ComponentReader.h"

namespace hm::engine {

void BoxCollider::SetCenter(glm::vec3 center) {
    center_ = center;
    if (registered_) Engine::Instance().GetPhysics().RebuildCollider(*this);
}

void BoxCollider::SetSize(glm::vec3 size) {
    // A size of -2 is stored as 2.
    size_ = glm::abs(size);
    if (registered_) Engine::Instance().GetPhysics().RebuildCollider(*this);
}

void BoxCollider::SetIsTrigger(bool trigger) {
    trigger_ = trigger;
    if (fixture_) fixture_->SetSensor(trigger);
}

OrientedBox BoxCollider::WorldBox() const {
    const Transform& t = GetTransform();
    const glm::vec3 scale = glm::abs(t.LossyScale());
    const glm::vec3 center = t.TransformPoint(center_);
    OrientedBox box{center, size_ * scale * 0.5f, YawRotation(YawAngle(t.Rotation()))};
    const b2Body* body = fixture_ ? fixture_->GetBody() : nullptr;
    if (body) {
        const b2Vec2 p = body->GetWorldPoint(b2Vec2(localCenter_.x, localCenter_.y));
        // Box2D's y is the world's z. A body can be ahead of its transform, so its pose wins on
        // the ground plane.
        box.center = {p.x, center.y, p.y};
        box.rotation = YawRotation(body->GetAngle() + localAngle_);
    }
    return box;
}

void BoxCollider::OnEnable() { Engine::Instance().GetPhysics().AddCollider(*this); }
void BoxCollider::OnDisable() {
    // Without a current engine there is no physics left to leave.
    if (Engine* engine = Engine::Current()) engine->GetPhysics().RemoveCollider(*this);
}

void BoxCollider::Load(ComponentReader& reader) {
    center_ = reader.Vec3("center", center_);
    size_ = reader.Vec3("size", size_);
    if (size_.x < 0.0f || size_.y < 0.0f || size_.z < 0.0f) reader.Fail("size", "cannot be negative");
    trigger_ = reader.Bool("isTrigger", trigger_);
}

}  // namespace hm::engine
