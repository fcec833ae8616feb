#pragma once
// A body that moves on the ground plane under the physics step (see Physics.h). Dynamic bodies
// are pushed by contacts; kinematic ones only move as told. Velocities are world units per
// second on x and z (y is ignored); the angular velocity is radians per second about the world's
// up axis, positive turning +z towards +x. `MoveRotation` and `MovePosition` take effect at the
// next physics step. Values set while the body is not in the world are kept and applied when it
// joins. Bodies of one crowd (a battle's side) pass through each other: each still meets static
// colliders and every body outside its crowd, but thousands of them in one crush cost the step
// no contacts; something else (the battle's grid) keeps them apart.
// Asset fields: "kinematic" (false), "mass" (1), "drag" (0), "angularDrag" (0.05),
// "freezeRotation" (false).

#include <optional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/scene/Component.h"

class b2Body;

namespace hm::engine {

class Rigidbody : public Component {
public:
    glm::vec3 Velocity() const;
    void SetVelocity(glm::vec3 velocity);
    glm::vec3 AngularVelocity() const;
    void SetAngularVelocity(glm::vec3 radiansPerSecond);
    void AddForce(glm::vec3 force);

    // The body's pose (its transform's height).
    glm::vec3 Position() const;
    glm::quat Rotation() const;
    void MovePosition(glm::vec3 position) { pendingPosition_ = position; }
    void MoveRotation(glm::quat rotation) { pendingRotation_ = rotation; }

    bool IsKinematic() const { return kinematic_; }
    void SetIsKinematic(bool kinematic);
    float Mass() const { return mass_; }
    // Throws core::ArgumentOutOfRangeException unless positive and finite.
    void SetMass(float mass);
    float Drag() const { return drag_; }
    void SetDrag(float drag);
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool FreezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);
    // 0: no crowd; otherwise 1 ... 32767.
    int Crowd() const { return crowd_; }
    // Throws core::ArgumentOutOfRangeException outside 0 ... 32767.
    void SetCrowd(int crowd);

    b2Body* Body() const { return body_; }
    void Load(ComponentReader& reader) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics;
    void ApplyMass();
    void ApplyFilter();

    b2Body* body_ = nullptr;
    glm::vec2 velocity_{0.0f};
    float angularVelocity_ = 0.0f;
    std::optional<glm::vec3> pendingPosition_;
    std::optional<glm::quat> pendingRotation_;
    glm::vec2 lastPosition_{0.0f};  // the pose last written to or read from the transform
    float lastAngle_ = 0.0f;
    bool kinematic_ = false;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool freezeRotation_ = false;
    int crowd_ = 0;
    size_t slot_ = 0;  // its place in the physics' body list while in the world
};

}  // namespace hm::engine
