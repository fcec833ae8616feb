/*
 * Sums scaled ambient and sun into a factor left unclamped, since Apply clamps the lit colour.
 */
#include "platform/engine/render/WorldLight.h"

#include <algorithm>

namespace hm::engine {

glm::vec3 WorldLight::Ambient(glm::vec3 n) const {
    if (settings_.ambientMode == AmbientMode::Flat) return glm::vec3(settings_.ambientLight);
    const glm::vec3 equator(settings_.ambientEquatorColor);
    // A unit normal keeps this weight within 0..1: n.y 0.5 is halfway to sky.
    if (n.y >= 0.0f) return glm::mix(equator, glm::vec3(settings_.ambientSkyColor), n.y);
    return glm::mix(equator, glm::vec3(settings_.ambientGroundColor), -n.y);
}

glm::vec3 WorldLight::Factor(glm::vec3 normal) const {
    // Without the max, faces turned away would lose ambient light.
    const float sun = std::max(glm::dot(normal, kSunDirection), 0.0f) * kSunStrength;
    return Ambient(normal) * kAmbientGain + glm::vec3(sun);
}

}  // namespace hm::engine
