#pragma once
// The scene lighting the engine renders with: the ambient mode and its colours. Scene components
// that override the ambient light write it; the world drawing lights its faces with it
// (WorldLight.h). One per engine (`Engine::GetRenderSettings()`).

#include <glm/glm.hpp>

namespace hm::engine {

enum class AmbientMode { Skybox = 0, Trilight = 1, Flat = 3, Custom = 4 };

struct RenderSettings {
    AmbientMode ambientMode = AmbientMode::Skybox;
    glm::vec4 ambientLight{0.212f, 0.227f, 0.259f, 1.0f};         // flat mode
    glm::vec4 ambientSkyColor{0.212f, 0.227f, 0.259f, 1.0f};      // tri-light: from above
    glm::vec4 ambientEquatorColor{0.114f, 0.125f, 0.133f, 1.0f};  // tri-light: from the sides
    glm::vec4 ambientGroundColor{0.047f, 0.043f, 0.035f, 1.0f};   // tri-light: from below
};

}  // namespace hm::engine
