#pragma once
// What the desktop draws of the world, as plain shapes in screen pixels (origin lower-left):
// every enabled Renderer on an active object (its footprint seen through the camera), every
// LineRenderer, and the particle emissions still within their lifetime as fading dots. Built
// without any drawing library so it can be checked headless; the desktop backend hands the
// shapes to Dear ImGui's background draw list.
// Order: renderers by sorting order, then height, then age; lines; particles last.

#include <vector>

#include <glm/glm.hpp>

namespace hm::engine {

class Camera;
class SceneManager;

struct DrawShape {
    enum class Kind { Polygon, Circle, Line };
    Kind kind = Kind::Polygon;
    std::vector<glm::vec2> points;  // polygon corners in order, a circle's centre, a line's points
    float radius = 0.0f;            // pixels, circles
    float thickness = 1.0f;         // pixels, lines
    glm::vec4 color{1.0f};
};

// `now` is the real frame time (Time::UnscaledTime) that particle ages count from.
std::vector<DrawShape> BuildWorldDrawList(const SceneManager& scenes, const Camera& camera, double now);

}  // namespace hm::engine
