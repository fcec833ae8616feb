#pragma once
// The placement of a scene object: local position, rotation and scale relative to its parent,
// and the world values derived from the parent chain.
//
// Axes: y is up; an object with no rotation faces +z (forward) with +x to its right. Euler
// angles are degrees applied z, then x, then y (so (pitch, yaw, roll) of a camera).
// The battle's ground is the x/z plane. Every scene object has exactly one Transform; it lives
// and dies with the object.
//
// World values are cached: a change of local values or of the parent marks the object and
// everything below it stale, and the next read recomputes only the stale part of the chain, so
// repeated reads cost nothing and a move costs nothing until something reads. Main thread only
// (const reads fill the cache).

#include <cstdint>
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace hm::engine {

class SceneObject;

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& GetSceneObject() const { return *owner_; }

    glm::vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(glm::vec3 p) {
        localPosition_ = p;
        Invalidate();
    }
    glm::quat LocalRotation() const { return localRotation_; }
    void SetLocalRotation(glm::quat r);
    glm::vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(glm::vec3 s) {
        localScale_ = s;
        Invalidate();
    }
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(glm::vec3 degrees);

    glm::vec3 Position() const;
    void SetPosition(glm::vec3 world);
    glm::quat Rotation() const;
    void SetRotation(glm::quat world);
    void SetPositionAndRotation(glm::vec3 position, glm::quat rotation);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(glm::vec3 degrees);
    // The product of the scales up the chain (exact while no parent is rotated and scaled unevenly).
    glm::vec3 LossyScale() const;

    glm::vec3 Right() const;
    glm::vec3 Up() const;
    glm::vec3 Forward() const;

    glm::mat4 LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const;
    glm::vec3 TransformPoint(glm::vec3 local) const;
    glm::vec3 InverseTransformPoint(glm::vec3 world) const;
    glm::vec3 TransformDirection(glm::vec3 local) const;
    glm::vec3 InverseTransformDirection(glm::vec3 world) const;

    // ---- hierarchy
    Transform* Parent() const;
    // Moves the object under `parent` (nullptr: a root of its scene). With `worldPositionStays`
    // the world position, rotation and scale are kept; otherwise the local values are.
    // Throws core::InvalidOperationException when `parent` is the object itself or below it.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const;
    Transform& GetChild(int index) const;
    // A descendant by a path of names ("Body/Sword"), inactive ones included; nullptr when none.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    Transform& Root() const;
    bool IsChildOf(const Transform& ancestor) const;

    // Changes with every change of this object's own values or its parent, and whenever world
    // values read before may have changed through one further up (the physics step skips
    // re-reading a body's pose while it stays the same).
    std::uint32_t Version() const { return version_; }

private:
    friend class SceneObject;
    friend class Scene;

    // Marks this object's world values and those of everything below it stale. A value is only
    // fresh while the parent's values it came from are, so the walk stops at the first object
    // whose values are all stale already, and does not go down to children none of which was
    // read since (a unit's hidden status bars, moved with it every physics step).
    void Invalidate() {
        ++version_;
        if (!placementStale_ || !matrixStale_) InvalidateSubtree();
    }
    void InvalidateSubtree();
    // World position, rotation and scale: from the parent's matrix and rotation, without this
    // object's own matrix (reparenting and placing need only these).
    void RefreshPlacement() const;
    void RefreshMatrix() const;
    const glm::mat4& World() const {
        if (matrixStale_) RefreshMatrix();
        return world_;
    }
    const glm::mat4& WorldInverse() const;

    SceneObject* owner_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};

    // World cache, each part valid while its flag is false. (The flags come first: a move reads
    // and writes them, the local values and the cached placement, which then share two lines.)
    mutable bool placementStale_ = true;
    mutable bool matrixStale_ = true;
    mutable bool inverseStale_ = true;  // also stale whenever `matrixStale_` is
    // True only while every child's values are stale (set by a walk over them, cleared by a
    // child's refresh).
    mutable bool childrenStale_ = false;
    std::uint32_t version_ = 0;
    mutable glm::vec3 position_{0.0f};
    mutable glm::quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 lossyScale_{1.0f};
    mutable glm::mat4 world_{1.0f};
    mutable glm::mat4 worldInverse_{1.0f};
};

// Degrees (x, y, z) applied z, x, y, and back.
glm::quat QuatFromEuler(glm::vec3 degrees);
glm::vec3 EulerFromQuat(glm::quat rotation);

}  // namespace hm::engine
