#pragma once
// An infinite plane: the points p with dot(normal, p) + distance = 0.

#include <cmath>

#include <glm/glm.hpp>

#include "platform/engine/camera/Ray.h"

namespace hm::engine {

struct Plane {
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;

    Plane() = default;
    // The plane through `point` facing `normal` (normalised).
    Plane(glm::vec3 inNormal, glm::vec3 point) : normal(glm::normalize(inNormal)), distance(-glm::dot(normal, point)) {}

    float GetDistanceToPoint(glm::vec3 p) const { return glm::dot(normal, p) + distance; }
    glm::vec3 ClosestPointOnPlane(glm::vec3 p) const { return p - normal * GetDistanceToPoint(p); }

    // Where along the ray it meets the plane. `enter` is set even when the result is false: to the
    // signed distance of the meeting point when the plane lies behind the origin, and to 0 when the
    // ray runs parallel to the plane. True only for a meeting point in front of the origin.
    bool Raycast(const Ray& ray, float& enter) const {
        const float along = glm::dot(ray.direction, normal);
        const float toPlane = -glm::dot(ray.origin, normal) - distance;
        if (std::abs(along) < 1e-6f) {
            enter = 0.0f;
            return false;
        }
        enter = toPlane / along;
        return enter > 0.0f;
    }
};

}  // namespace hm::engine
