#pragma once
// How the world drawing lights a face: the scene's ambient light (RenderSettings, which scene
// components such as an ambient override change) plus one fixed sun high over the front left,
// so the top of a building, its left side and its front read as three tones of one colour.
// Flat ambient lights every face alike; the other modes blend the sky colour (faces up), the
// equator colour (sideways) and the ground colour (faces down).

#include <glm/glm.hpp>

#include "platform/engine/render/RenderSettings.h"

namespace hm::engine {

class WorldLight {
public:
    // Towards the sun: from above, the left (-x) and the front (-z).
    static constexpr glm::vec3 kSunDirection{-0.557f, 0.796f, -0.239f};
    static constexpr float kSunStrength = 0.72f;
    // The engine's ambient colours are dim (they were made to add to a bright sun); scaled so
    // a face turned from the sun is dark but still shows its colour.
    static constexpr float kAmbientGain = 1.6f;

    explicit WorldLight(const RenderSettings& settings) : settings_(settings) {}

    // `color` lit on a face whose outward normal (unit length) is `normal`; alpha is kept.
    glm::vec4 Shade(glm::vec4 color, glm::vec3 normal) const { return Apply(color, Factor(normal)); }
    // The same in two steps, for many faces turned alike: the light on a normal, and a colour in it.
    glm::vec3 Factor(glm::vec3 normal) const;
    static glm::vec4 Apply(glm::vec4 color, glm::vec3 factor) {
        return glm::vec4(glm::clamp(glm::vec3(color) * factor, 0.0f, 1.0f), color.a);
    }

private:
    glm::vec3 Ambient(glm::vec3 normal) const;

    RenderSettings settings_;
};

}  // namespace hm::engine
