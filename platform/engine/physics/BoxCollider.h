#pragma once
// An upright box that takes part in physics and queries (see Physics.h): `Center` and `Size` are
// in the object's local space, scaled by its scale; only the object's turn about the vertical
// axis counts. A trigger collider does not push bodies; queries see it as their trigger rule says.
// Asset fields: "center" ([0, 0, 0]), "size" ([1, 1, 1]), "isTrigger" (false).

#include <cstdint>

#include <glm/glm.hpp>

#include "platform/engine/physics/OrientedBox.h"
#include "platform/engine/scene/Component.h"

class b2Body;
class b2Fixture;

namespace hm::engine {

class Rigidbody;

class BoxCollider : public Component {
public:
    glm::vec3 Center() const { return center_; }
    void SetCenter(glm::vec3 center);
    glm::vec3 Size() const { return size_; }
    void SetSize(glm::vec3 size);
    bool IsTrigger() const { return trigger_; }
    void SetIsTrigger(bool trigger);

    // The rigid body this collider moves with; nullptr for a static collider.
    Rigidbody* AttachedRigidbody() const { return owner_; }
    // The box as queries see it: the body's pose on the ground, the transform's height.
    OrientedBox WorldBox() const;

    void Load(ComponentReader& reader) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics;

    glm::vec3 center_{0.0f};
    glm::vec3 size_{1.0f};
    bool trigger_ = false;
    bool registered_ = false;
    b2Fixture* fixture_ = nullptr;
    b2Body* staticBody_ = nullptr;  // owned by the collider when no rigid body carries it
    Rigidbody* owner_ = nullptr;
    glm::vec2 localCenter_{0.0f};  // the box's centre in its body's frame
    float localAngle_ = 0.0f;
    glm::vec2 staticPosition_{0.0f};  // a static box's pose when it was last placed
    float staticAngle_ = 0.0f;
    size_t slot_ = 0;        // its place in the physics' collider list while registered
    size_t staticSlot_ = 0;  // and in its list of static ones while it has a static body
    std::int32_t staticProxy_ = -1;  // its box in the physics' tree of static boxes, -1 for none
};

}  // namespace hm::engine
