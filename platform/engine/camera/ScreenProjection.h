#pragma once
// A camera's view taken once for a frame: world points to screen pixels (origin lower-left) and
// their depth, without rebuilding the camera's matrices for every point. Built by
// `Camera::Projection()`; agrees with `Camera::WorldToScreenPoint` (custom and oblique projection
// matrices included) while the camera, its transform and the screen stay as they were.

#include <glm/glm.hpp>

#include "platform/engine/Rect.h"

namespace hm::engine {

class ScreenProjection {
public:
    ScreenProjection(const glm::mat4& worldToClip, Rect pixels, glm::vec3 eye, glm::vec3 forward);

    // x, y: screen pixels; z: distance in front of the camera along its forward axis (world units).
    glm::vec3 Project(glm::vec3 world) const;
    // The screen pixels one world unit along x, y and z moves a point at `world` (exact anywhere
    // for orthographic views, the local rate for perspective ones).
    void Axes(glm::vec3 world, glm::vec2& x, glm::vec2& y, glm::vec2& z) const;
    // Pixels per world unit across the view at `world`.
    float PixelsPerUnit(glm::vec3 world) const;

    Rect Pixels() const { return pixels_; }
    glm::vec3 Eye() const { return eye_; }
    glm::vec3 Forward() const { return forward_; }
    // The direction from a world point towards the camera (the same everywhere for orthographic views).
    glm::vec3 TowardsCamera(glm::vec3 world) const;
    bool Affine() const { return affine_; }

private:
    glm::mat4 worldToClip_;
    Rect pixels_;
    glm::vec3 eye_;
    glm::vec3 forward_;
    glm::vec3 right_;
    bool affine_;  // no perspective divide: the axes and scale are the same at every point
    glm::vec2 axes_[3]{};
    float pixelsPerUnit_ = 1.0f;
};

}  // namespace hm::engine
