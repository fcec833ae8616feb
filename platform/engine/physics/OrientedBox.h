#pragma once
// A box in world space with any orientation, and the two exact tests physics queries need:
// where a ray enters a box, and whether two boxes overlap (separating axes).

#include <optional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/camera/Ray.h"

namespace hm::engine {

struct OrientedBox {
    glm::vec3 center{0.0f};
    glm::vec3 halfExtents{0.5f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};

    glm::vec3 Axis(int i) const;
};

struct RayEntry {
    float distance = 0.0f;
    glm::vec3 normal{0.0f};
};

// The first point where the ray enters the box within `maxDistance`. A ray that starts inside
// the box does not hit it.
std::optional<RayEntry> RayEntersBox(const Ray& ray, const OrientedBox& box, float maxDistance);

// True when the boxes interpenetrate by more than `margin` on every separating axis; boxes that
// only touch do not overlap.
bool BoxesOverlap(const OrientedBox& a, const OrientedBox& b, float margin = 1e-5f);

}  // namespace hm::engine
