#pragma once
// A half-line in world space: an origin and a unit direction.

#include <glm/glm.hpp>

namespace hm::engine {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};

    Ray() = default;
    // The direction is normalised (a zero direction stays zero).
    Ray(glm::vec3 from, glm::vec3 towards)
        : origin(from), direction(glm::length(towards) > 0.0f ? glm::normalize(towards) : towards) {}

    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace hm::engine
