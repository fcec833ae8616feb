/*
 * Keeps a body's settings in plain fields and mirrors them to a Box2D body while one exists, so
 * the setters work with or without it. Enabling and disabling register the component with the
 * physics and take it out again. World (x, z) maps to Box2D (x, y), and turns about the up axis
 * change sign on the way in and out.
 */
#include "platform/engine/physics/Rigidbody.h"

#include <box2d/box2d.h>

#include <cmath>
#include <string>

#include "platform/core/Exceptions.h"
#include "platform/core/NumberText.h"
#include "platform/engine/Engine.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/scene/ComponentReader.h"

namespace hm::engine {
namespace {

constexpr int kMaxCrowd = 32767;  // Box2D's groups are 16-bit

}  // namespace

glm::vec3 Rigidbody::Velocity() const {
    if (body_) return {body_->GetLinearVelocity().x, 0.0f, body_->GetLinearVelocity().y};
    return {velocity_.x, 0.0f, velocity_.y};
}

void Rigidbody::SetVelocity(glm::vec3 velocity) {
    // NaN would poison the whole Box2D island; a bad velocity is dropped instead.
    if (!std::isfinite(velocity.x) || !std::isfinite(velocity.z)) return;
    velocity_ = {velocity.x, velocity.z};
    if (body_) body_->SetLinearVelocity(b2Vec2(velocity.x, velocity.z));
}

glm::vec3 Rigidbody::AngularVelocity() const {
    const float w = body_ ? body_->GetAngularVelocity() : angularVelocity_;
    return {0.0f, -w, 0.0f};
}

// The sign flips here and again on reading: a y of 2 is stored as -2 and read back as 2. The x and
// z parts are ignored.
void Rigidbody::SetAngularVelocity(glm::vec3 radiansPerSecond) {
    if (!std::isfinite(radiansPerSecond.y)) return;
    angularVelocity_ = -radiansPerSecond.y;
    if (body_) body_->SetAngularVelocity(angularVelocity_);
}

// Unlike a velocity, a force is not remembered: without a body it is dropped. The `true` wakes a
// sleeping body.
void Rigidbody::AddForce(glm::vec3 force) {
    if (body_ && std::isfinite(force.x) && std::isfinite(force.z))
        body_->ApplyForceToCenter(b2Vec2(force.x, force.z), true);
}

// Between steps the body stands where the physics last put or found it (`lastPosition_`,
// `lastAngle_`): reading that spares the battle's every-frame sync a visit to the Box2D body.
glm::vec3 Rigidbody::Position() const {
    const glm::vec3 t = GetTransform().Position();
    if (!body_) return t;
    return {lastPosition_.x, t.y, lastPosition_.y};
}

glm::quat Rigidbody::Rotation() const {
    const glm::quat r = GetTransform().Rotation();
    if (!body_) return r;
    // Only the difference in turn is applied, on the left and so about the world's up axis, which
    // keeps the transform's tilt. With `lastAngle_` 0.8 and a transform at 0.5, it adds 0.3.
    return glm::normalize(YawRotation(lastAngle_ - YawAngle(r)) * r);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    kinematic_ = kinematic;
    if (body_) body_->SetType(kinematic ? b2_kinematicBody : b2_dynamicBody);
    // Box2D's SetType recomputes the mass from the shapes, so the component's mass must be put
    // back afterwards.
    if (body_) ApplyMass();
}

void Rigidbody::SetMass(float mass) {
    if (!std::isfinite(mass) || mass <= 0.0f)
        throw core::ArgumentOutOfRangeException("Mass must be more than 0, not " + core::FormatShortest(mass));
    mass_ = mass;
    if (body_) ApplyMass();
}

void Rigidbody::SetDrag(float drag) {
    drag_ = drag;
    if (body_) body_->SetLinearDamping(drag);
}

void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = drag;
    if (body_) body_->SetAngularDamping(drag);
}

void Rigidbody::SetFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    if (body_) body_->SetFixedRotation(freeze);
}

void Rigidbody::SetCrowd(int crowd) {
    if (crowd < 0 || crowd > kMaxCrowd)
        throw core::ArgumentOutOfRangeException("A crowd is 0 ... " + std::to_string(kMaxCrowd) + ", not " +
                                                std::to_string(crowd));
    crowd_ = crowd;
    if (body_) ApplyFilter();
}

void Rigidbody::ApplyFilter() {
    if (!body_) return;
    for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) {
        b2Filter filter = f->GetFilterData();
        // Crowd 3 becomes group -3, whose members never collide; crowd 0 gives group 0, which
        // leaves the decision to the other filtering.
        filter.groupIndex = Physics::CrowdGroup(crowd_);
        f->SetFilterData(filter);
    }
}

void Rigidbody::ApplyMass() {
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    // Starts again from the shapes' densities, so that repeated calls don't scale an already
    // scaled inertia.
    body_->ResetMassData();
    b2MassData data;
    body_->GetMassData(&data);
    // The shapes' density decides the spread of mass, the component the total.
    const float scale = data.mass > 0.0f ? mass_ / data.mass : 0.0f;
    // Shapes of mass 4 and inertia 2 under a `mass_` of 10 give scale 2.5 and inertia 5.
    data.I = scale > 0.0f ? data.I * scale : mass_;
    data.mass = mass_;
    body_->SetMassData(&data);
}

void Rigidbody::OnEnable() { Engine::Instance().GetPhysics().AddRigidbody(*this); }
void Rigidbody::OnDisable() {
    // The engine may already be gone here, and then there is nothing to leave.
    if (Engine* engine = Engine::Current()) engine->GetPhysics().RemoveRigidbody(*this);
}

// Keys that are absent keep the field's current value. Only fields are written, not a Box2D body.
void Rigidbody::Load(ComponentReader& reader) {
    kinematic_ = reader.Bool("kinematic", kinematic_);
    if (reader.Has("mass")) {
        const float mass = reader.Float("mass");
        if (mass <= 0.0f) reader.Fail("mass", "must be more than 0");
        mass_ = mass;
    }
    drag_ = reader.Float("drag", drag_);
    angularDrag_ = reader.Float("angularDrag", angularDrag_);
    freezeRotation_ = reader.Bool("freezeRotation", freezeRotation_);
}

}  // namespace hm::engine
