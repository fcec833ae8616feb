#include "platform/engine/scene/Transform.h"

#include <cmath>
#include <memory>
#include <string>

#include "platform/core/Exceptions.h"
#include "platform/engine/scene/Lifecycle.h"
#include "platform/engine/scene/Scene.h"
#include "platform/engine/scene/SceneObject.h"

namespace hm::engine {
namespace {

const glm::vec3 kRight{1.0f, 0.0f, 0.0f};
const glm::vec3 kUp{0.0f, 1.0f, 0.0f};
const glm::vec3 kForward{0.0f, 0.0f, 1.0f};

float WrapDegrees(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    return d;
}

// a * b for two affine matrices (bottom row 0 0 0 1), which every world matrix here is; the
// products with that row's zeros and one are left out.
glm::mat4 AffineProduct(const glm::mat4& a, const glm::mat4& b) {
    glm::mat4 r;
    for (int i = 0; i < 3; ++i) r[i] = a[0] * b[i].x + a[1] * b[i].y + a[2] * b[i].z;
    r[3] = a[0] * b[3].x + a[1] * b[3].y + a[2] * b[3].z + a[3];
    return r;
}

// glm::normalize, without its square root and division when the length is exactly 1 already (the
// identity, and products of rotations that parents and pooled copies mostly have): then those
// give back the same quaternion to the bit.
glm::quat Normalized(glm::quat q) { return glm::dot(q, q) == 1.0f ? q : glm::normalize(q); }

glm::vec3 SafeDivide(glm::vec3 a, glm::vec3 b) {
    glm::vec3 r;
    for (int i = 0; i < 3; ++i) r[i] = b[i] == 0.0f ? 0.0f : a[i] / b[i];
    return r;
}

bool IsFinite(const glm::mat4& m) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (!std::isfinite(m[c][r])) return false;
    return true;
}

// The inverse of translation * rotation * scale where a scaled-away axis maps to 0 instead of
// infinity: a point taken into such a space lands on the origin along that axis.
glm::mat4 InversePlacement(glm::vec3 position, glm::quat rotation, glm::vec3 scale) {
    const glm::vec3 inverseScale = SafeDivide(glm::vec3(1.0f), scale);
    const glm::mat3 r = glm::transpose(glm::mat3_cast(rotation));
    glm::mat4 inverse(1.0f);
    for (int c = 0; c < 3; ++c)
        for (int row = 0; row < 3; ++row) inverse[c][row] = r[c][row] * inverseScale[row];
    const glm::vec3 t = -(glm::mat3(inverse) * position);
    inverse[3] = glm::vec4(t, 1.0f);
    return inverse;
}

}  // namespace

glm::quat QuatFromEuler(glm::vec3 degrees) {
    const glm::quat qx = glm::angleAxis(glm::radians(degrees.x), kRight);
    const glm::quat qy = glm::angleAxis(glm::radians(degrees.y), kUp);
    const glm::quat qz = glm::angleAxis(glm::radians(degrees.z), kForward);
    return glm::normalize(qy * qx * qz);
}

glm::vec3 EulerFromQuat(glm::quat rotation) {
    // R = Ry * Rx * Rz; glm matrices are indexed [column][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    auto at = [&](int row, int col) { return m[col][row]; };
    const float sinX = glm::clamp(-at(1, 2), -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y = 0.0f;
    float z = 0.0f;
    if (std::abs(sinX) < 0.9999999f) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {
        // Looking straight up or down: yaw and roll turn about the same axis; keep it all in yaw.
        y = std::atan2(-at(2, 0), at(0, 0));
    }
    return {WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)), WrapDegrees(glm::degrees(z))};
}

void Transform::SetLocalRotation(glm::quat r) {
    localRotation_ = Normalized(r);
    Invalidate();
}

glm::vec3 Transform::LocalEulerAngles() const { return EulerFromQuat(localRotation_); }
void Transform::SetLocalEulerAngles(glm::vec3 degrees) {
    localRotation_ = QuatFromEuler(degrees);
    Invalidate();
}

void Transform::InvalidateSubtree() {
    placementStale_ = true;
    matrixStale_ = true;
    if (childrenStale_) return;
    for (const auto& child : owner_->children_) child->transform_.Invalidate();
    childrenStale_ = true;
}

void Transform::RefreshPlacement() const {
    if (const Transform* p = Parent()) {
        p->childrenStale_ = false;
        position_ = glm::vec3(p->World() * glm::vec4(localPosition_, 1.0f));
        rotation_ = Normalized(p->Rotation() * localRotation_);
        lossyScale_ = p->LossyScale() * localScale_;
    } else {
        position_ = localPosition_;
        rotation_ = localRotation_;
        lossyScale_ = localScale_;
    }
    placementStale_ = false;
}

void Transform::RefreshMatrix() const {
    // Translation * rotation * scale written out: the products with the unit parts are exact, so
    // this is the same matrix without two 4x4 multiplications.
    const glm::mat3 r = glm::mat3_cast(localRotation_);
    glm::mat4 local;
    local[0] = glm::vec4(r[0] * localScale_.x, 0.0f);
    local[1] = glm::vec4(r[1] * localScale_.y, 0.0f);
    local[2] = glm::vec4(r[2] * localScale_.z, 0.0f);
    local[3] = glm::vec4(localPosition_, 1.0f);
    const Transform* p = Parent();
    if (p) p->childrenStale_ = false;
    world_ = p ? AffineProduct(p->World(), local) : local;
    matrixStale_ = false;
    inverseStale_ = true;
}

const glm::mat4& Transform::WorldInverse() const {
    if (matrixStale_ || inverseStale_) {
        worldInverse_ = glm::inverse(World());
        // A zero-scaled axis on the way up makes the matrix singular; its inverse would turn
        // every point taken into this space into NaN.
        if (!IsFinite(worldInverse_)) worldInverse_ = InversePlacement(Position(), Rotation(), LossyScale());
        inverseStale_ = false;
    }
    return worldInverse_;
}

glm::vec3 Transform::Position() const {
    if (placementStale_) RefreshPlacement();
    return position_;
}

void Transform::SetPosition(glm::vec3 world) {
    const Transform* p = Parent();
    localPosition_ = p ? glm::vec3(p->WorldInverse() * glm::vec4(world, 1.0f)) : world;
    Invalidate();
}

glm::quat Transform::Rotation() const {
    if (placementStale_) RefreshPlacement();
    return rotation_;
}

void Transform::SetRotation(glm::quat world) {
    const Transform* p = Parent();
    // The parent's rotation is a unit quaternion, so its conjugate is its inverse up to rounding,
    // and the normalize takes that rounding out; it saves four divisions per call.
    localRotation_ = Normalized(p ? glm::conjugate(p->Rotation()) * world : world);
    Invalidate();
}

void Transform::SetPositionAndRotation(glm::vec3 position, glm::quat rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

glm::vec3 Transform::EulerAngles() const { return EulerFromQuat(Rotation()); }
void Transform::SetEulerAngles(glm::vec3 degrees) { SetRotation(QuatFromEuler(degrees)); }

glm::vec3 Transform::LossyScale() const {
    if (placementStale_) RefreshPlacement();
    return lossyScale_;
}

glm::vec3 Transform::Right() const { return Rotation() * kRight; }
glm::vec3 Transform::Up() const { return Rotation() * kUp; }
glm::vec3 Transform::Forward() const { return Rotation() * kForward; }

glm::mat4 Transform::LocalToWorldMatrix() const { return World(); }
glm::mat4 Transform::WorldToLocalMatrix() const { return WorldInverse(); }

glm::vec3 Transform::TransformPoint(glm::vec3 local) const { return glm::vec3(World() * glm::vec4(local, 1.0f)); }
glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const {
    return glm::vec3(WorldInverse() * glm::vec4(world, 1.0f));
}
glm::vec3 Transform::TransformDirection(glm::vec3 local) const { return Rotation() * local; }
glm::vec3 Transform::InverseTransformDirection(glm::vec3 world) const { return glm::inverse(Rotation()) * world; }

Transform* Transform::Parent() const { return owner_->parent_ ? &owner_->parent_->transform_ : nullptr; }

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    SceneObject& self = *owner_;
    SceneObject* newParent = parent ? &parent->GetSceneObject() : nullptr;
    if (newParent == self.parent_) return;
    if (newParent && (newParent == &self || parent->IsChildOf(*this)))
        throw core::InvalidOperationException("Cannot parent '" + self.Name() + "' under itself or its own child");
    if (!self.parent_ && !self.scene_)
        throw core::InvalidOperationException("Cannot reparent '" + self.Name() + "': it belongs to no scene");

    // From the cache: fresh unless something on the way up moved since the last read.
    glm::vec3 position{0.0f}, scale{1.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    if (worldPositionStays) {
        position = Position();
        rotation = Rotation();
        scale = LossyScale();
    }
    Lifecycle* oldLife = self.LiveLifecycle();
    const bool wasActive = self.ActiveInHierarchy();

    std::unique_ptr<SceneObject> holder =
        self.parent_ ? self.parent_->DetachChild(self) : self.scene_->DetachRoot(self);
    if (newParent) {
        newParent->AttachChild(std::move(holder));
    } else {
        Scene* scene = self.scene_;
        scene->AddRoot(std::move(holder));
    }
    if (worldPositionStays) {
        SetPosition(position);
        SetRotation(rotation);
        SetLocalScale(newParent ? SafeDivide(scale, newParent->transform_.LossyScale()) : scale);
    }

    Lifecycle* newLife = self.LiveLifecycle();
    const bool isActive = self.ActiveInHierarchy();
    if (oldLife && wasActive && !(newLife && isActive)) oldLife->ObjectDeactivated(self);
    if (newLife && isActive && !(oldLife && wasActive)) newLife->ObjectActivated(self);
}

int Transform::ChildCount() const { return static_cast<int>(owner_->children_.size()); }

Transform& Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount())
        throw core::ArgumentOutOfRangeException("Child index " + std::to_string(index) + " out of range for '" +
                                                owner_->Name() + "'");
    return owner_->children_[static_cast<size_t>(index)]->transform_;
}

Transform* Transform::Find(std::string_view path) const {
    const SceneObject* at = owner_;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const SceneObject* next = nullptr;
        for (const auto& child : at->children_)
            if (child->Name() == part) {
                next = child.get();
                break;
            }
        if (!next) return nullptr;
        at = next;
    }
    return const_cast<Transform*>(&at->transform_);
}

int Transform::GetSiblingIndex() const {
    const auto& list = owner_->parent_ ? owner_->parent_->children_
                                       : (owner_->scene_ ? owner_->scene_->roots_ : owner_->children_);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == owner_) return static_cast<int>(i);
    return 0;
}

Transform& Transform::Root() const {
    SceneObject* o = owner_;
    while (o->parent_) o = o->parent_;
    return o->transform_;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const SceneObject* o = owner_; o; o = o->parent_)
        if (&o->transform_ == &ancestor) return true;
    return false;
}

}  // namespace hm::engine
