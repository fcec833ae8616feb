/*
 * Takes a camera's combined matrix once and answers pixel questions from it. The constructor works
 * out the right direction and, for views without a perspective divide, the pixel axes and scale.
 * Axes and PixelsPerUnit then return those stored values; otherwise they measure by calling
 * Project on points one unit apart.
 */
#include "platform/engine/camera/ScreenProjection.h"

#include <cmath>

namespace hm::engine {
namespace {

constexpr float kTinyW = 1e-12f;

}  // namespace

ScreenProjection::ScreenProjection(const glm::mat4& worldToClip, Rect pixels, glm::vec3 eye, glm::vec3 forward)
    : worldToClip_(worldToClip), pixels_(pixels), eye_(eye), forward_(glm::normalize(forward)) {
    // Right of the view: perpendicular to the forward axis in the clip x direction.
    const glm::vec3 clipX(worldToClip_[0][0], worldToClip_[1][0], worldToClip_[2][0]);
    // Removing the forward part matters for oblique matrices, whose clip x direction may lean
    // along the view.
    const glm::vec3 sideways = clipX - forward_ * glm::dot(clipX, forward_);
    right_ = glm::length(sideways) > 0.0f ? glm::normalize(sideways) : glm::vec3(1, 0, 0);
    // glm stores columns first, so [i][3] is the bottom row; zeros there make w the same for every
    // point.
    affine_ = worldToClip_[0][3] == 0.0f && worldToClip_[1][3] == 0.0f && worldToClip_[2][3] == 0.0f &&
              worldToClip_[3][3] != 0.0f;
    if (affine_) {
        const glm::vec2 half(pixels_.width * 0.5f, pixels_.height * 0.5f);
        const float w = worldToClip_[3][3];
        // An upright orthographic view of size 5 and 1080 pixels high gets a y axis of 1 / 5 * 540
        // = 108 pixels.
        for (int i = 0; i < 3; ++i) axes_[i] = glm::vec2(worldToClip_[i]) / w * half;
        pixelsPerUnit_ = glm::length(axes_[0] * right_.x + axes_[1] * right_.y + axes_[2] * right_.z);
    }
}

glm::vec3 ScreenProjection::Project(glm::vec3 world) const {
    const glm::vec4 clip = worldToClip_ * glm::vec4(world, 1.0f);
    // In a perspective view, w reaches 0 for points level with the eye; the tiny value avoids
    // dividing by it.
    const float w = std::abs(clip.w) < kTinyW ? kTinyW : clip.w;
    return {pixels_.x + (clip.x / w * 0.5f + 0.5f) * pixels_.width,
            pixels_.y + (clip.y / w * 0.5f + 0.5f) * pixels_.height, glm::dot(world - eye_, forward_)};
}

void ScreenProjection::Axes(glm::vec3 world, glm::vec2& x, glm::vec2& y, glm::vec2& z) const {
    if (affine_) {
        x = axes_[0];
        y = axes_[1];
        z = axes_[2];
        return;
    }
    const glm::vec2 at(Project(world));
    x = glm::vec2(Project(world + glm::vec3(1, 0, 0))) - at;
    y = glm::vec2(Project(world + glm::vec3(0, 1, 0))) - at;
    z = glm::vec2(Project(world + glm::vec3(0, 0, 1))) - at;
}

float ScreenProjection::PixelsPerUnit(glm::vec3 world) const {
    if (affine_) return pixelsPerUnit_;
    return glm::length(glm::vec2(Project(world + right_)) - glm::vec2(Project(world)));
}

glm::vec3 ScreenProjection::TowardsCamera(glm::vec3 world) const {
    if (affine_) return -forward_;
    const glm::vec3 d = eye_ - world;
    const float length = glm::length(d);
    // At the eye itself there is no direction to normalise, so the reversed forward axis is used.
    return length > 0.0f ? d / length : -forward_;
}

}  // namespace hm::engine
