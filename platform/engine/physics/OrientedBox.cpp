/*
 * Tests rays and boxes against boxes by working along the boxes' own axes. The ray test cuts the
 * ray with three slabs, the pairs of parallel faces, and keeps the stretch inside all of them. The
 * overlap test looks for a direction in which the two boxes have a gap.
 */
#include "platform/engine/physics/OrientedBox.h"

#include <cmath>
#include <limits>

namespace hm::engine {

glm::vec3 OrientedBox::Axis(int i) const {
    glm::vec3 unit(0.0f);
    unit[i] = 1.0f;
    return rotation * unit;
}

std::optional<RayEntry> RayEntersBox(const Ray& ray, const OrientedBox& box, float maxDistance) {
    float enter = -std::numeric_limits<float>::infinity();
    float leave = std::numeric_limits<float>::infinity();
    glm::vec3 normal(0.0f);
    const glm::vec3 toCenter = box.center - ray.origin;
    for (int i = 0; i < 3; ++i) {
        const glm::vec3 axis = box.Axis(i);
        const float e = glm::dot(axis, toCenter);
        const float f = glm::dot(axis, ray.direction);
        const float h = box.halfExtents[i];
        if (std::abs(f) < 1e-9f) {
            if (-e - h > 0.0f || -e + h < 0.0f) return std::nullopt;  // parallel and outside the slab
            continue;
        }
        // With e = 5, h = 1 and f = 1 the ray is in the slab from 4 to 6; with f = -1 the values
        // are -4 and -6, and the swap below orders them.
        float t1 = (e - h) / f;
        float t2 = (e + h) / f;
        // The slab is entered through the face that faces the ray.
        glm::vec3 n = f > 0.0f ? -axis : axis;
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > enter) {
            enter = t1;
            normal = n;
        }
        leave = std::min(leave, t2);
        if (enter > leave) return std::nullopt;
    }
    // A negative entry means that the ray starts inside the box or has it behind.
    if (enter < 0.0f || enter > maxDistance) return std::nullopt;
    return RayEntry{enter, normal};
}

bool BoxesOverlap(const OrientedBox& a, const OrientedBox& b, float margin) {
    glm::vec3 axesA[3], axesB[3];
    for (int i = 0; i < 3; ++i) {
        axesA[i] = a.Axis(i);
        axesB[i] = b.Axis(i);
    }
    const glm::vec3 d = b.center - a.center;
    auto separated = [&](glm::vec3 axis) {
        const float length = glm::length(axis);
        if (length < 1e-6f) return false;  // parallel edges give no axis of their own
        axis /= length;
        float ra = 0.0f, rb = 0.0f;
        for (int i = 0; i < 3; ++i) {
            ra += a.halfExtents[i] * std::abs(glm::dot(axesA[i], axis));
            rb += b.halfExtents[i] * std::abs(glm::dot(axesB[i], axis));
        }
        // ra and rb are the boxes' half widths on this axis. Two unit cubes side by side have
        // centres 1 apart, and 1 >= 0.5 + 0.5 - 0.00001 counts as separated.
        return std::abs(glm::dot(d, axis)) >= ra + rb - margin;
    };
    for (int i = 0; i < 3; ++i)
        if (separated(axesA[i]) || separated(axesB[i])) return false;
    // Edge against edge: the face axes alone miss gaps between boxes that cross at a slant.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (separated(glm::cross(axesA[i], axesB[j]))) return false;
    return true;
}

}  // namespace hm::engine
