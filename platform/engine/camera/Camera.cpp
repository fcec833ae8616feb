/*
 * Converts between world, viewport and screen points using the object's transform, the projection
 * and the engine's screen. The forward path runs through WorldToCameraMatrix and ProjectionMatrix
 * to a viewport point and then PixelRect; the way back inverts those matrices in NearFar, which
 * gives a line for rays and for points at a chosen depth. The matrices are worked out anew on each
 * call, so a result reflects the transform and settings of that moment.
 */
#include "platform/engine/camera/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/scene/ComponentReader.h"
#include "platform/engine/scene/SceneObject.h"

namespace hm::engine {
namespace {

const Screen& CurrentScreen() {
    static const Screen kFallback;  // for cameras used without a running engine
    Engine* engine = Engine::Current();
    return engine ? engine->GetScreen() : kFallback;
}

}  // namespace

// The camera's rectangle is a fraction of the screen: (0.5, 0, 0.5, 1) on 1920 x 1080 gives (960,
// 0, 960, 1080), and so an aspect of about 0.89.
Rect Camera::PixelRect() const {
    const Screen& screen = CurrentScreen();
    const float w = static_cast<float>(screen.Width());
    const float h = static_cast<float>(screen.Height());
    return Rect{rect_.x * w, rect_.y * h, rect_.width * w, rect_.height * h};
}

float Camera::Aspect() const {
    const Rect r = PixelRect();
    return r.height > 0.0f ? r.width / r.height : 1.0f;
}

glm::mat4 Camera::WorldToCameraMatrix() const {
    const Transform& t = GetTransform();
    // Only position and rotation go in, so the object's own scale is not applied to the view.
    const glm::mat4 placement = glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
    // The camera looks along +z in the world; clip space wants it looking along -z.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(placement);
}

glm::mat4 Camera::ProjectionMatrix() const {
    // While a custom matrix is set, the size, field of view and clip planes have no effect here.
    if (customProjection_) return projection_;
    const float aspect = Aspect();
    if (orthographic_)
        return glm::ortho(-orthographicSize_ * aspect, orthographicSize_ * aspect, -orthographicSize_,
                          orthographicSize_, near_, far_);
    return glm::perspective(glm::radians(fieldOfView_), aspect, near_, far_);
}

void Camera::SetProjectionMatrix(const glm::mat4& projection) {
    projection_ = projection;
    customProjection_ = true;
}

ScreenProjection Camera::Projection() const {
    return ScreenProjection(ProjectionMatrix() * WorldToCameraMatrix(), PixelRect(), GetTransform().Position(),
                            GetTransform().Forward());
}

glm::vec3 Camera::WorldToViewportPoint(glm::vec3 world) const {
    const glm::vec4 view = WorldToCameraMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = ProjectionMatrix() * view;
    const float w = std::abs(clip.w) < 1e-12f ? 1e-12f : clip.w;
    // Maps -1..1 to 0..1, so -0.5 becomes 0.25. The depth is taken before projection, as a world
    // distance; view z is negative in front of the camera, hence the sign.
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, -view.z};
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

void Camera::NearFar(glm::vec2 viewport, glm::vec3& nearPoint, glm::vec3& farPoint) const {
    const glm::mat4 inverse = glm::inverse(ProjectionMatrix() * WorldToCameraMatrix());
    const glm::vec2 ndc = viewport * 2.0f - 1.0f;
    // Clip depths -1 and 1 stand for the near and far planes; dividing by w turns the results back
    // into world points.
    const glm::vec4 n = inverse * glm::vec4(ndc, -1.0f, 1.0f);
    const glm::vec4 f = inverse * glm::vec4(ndc, 1.0f, 1.0f);
    nearPoint = glm::vec3(n) / n.w;
    farPoint = glm::vec3(f) / f.w;
}

glm::vec3 Camera::ViewportToWorldPoint(glm::vec3 viewport) const {
    glm::vec3 nearPoint, farPoint;
    NearFar(glm::vec2(viewport), nearPoint, farPoint);
    // Depth along the camera's forward axis grows linearly along the line through both planes.
    const glm::vec3 eye = GetTransform().Position();
    const glm::vec3 forward = GetTransform().Forward();
    const float dn = glm::dot(nearPoint - eye, forward);
    const float df = glm::dot(farPoint - eye, forward);
    // With planes at 0.3 and 1000, a depth of 10 gives t = 9.7 / 999.7, about 0.0097. Depths
    // outside the planes extend the line, and if both ends lie at the same depth the near point is
    // returned.
    const float t = std::abs(df - dn) < 1e-12f ? 0.0f : (viewport.z - dn) / (df - dn);
    return nearPoint + (farPoint - nearPoint) * t;
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

glm::vec3 Camera::ScreenToViewportPoint(glm::vec3 screen) const {
    const Rect r = PixelRect();
    // A rectangle without width or height gives 0 instead of a division by zero.
    return {r.width > 0.0f ? (screen.x - r.x) / r.width : 0.0f, r.height > 0.0f ? (screen.y - r.y) / r.height : 0.0f,
            screen.z};
}

glm::vec3 Camera::ViewportToScreenPoint(glm::vec3 viewport) const {
    const Rect r = PixelRect();
    return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Ray Camera::ViewportPointToRay(glm::vec3 viewport) const {
    glm::vec3 nearPoint, farPoint;
    NearFar(glm::vec2(viewport), nearPoint, farPoint);
    // The ray starts on the near plane, so distances along it are not measured from the camera's
    // position.
    return Ray(nearPoint, farPoint - nearPoint);
}

Ray Camera::ScreenPointToRay(glm::vec3 screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

Camera* Camera::Main() {
    Engine* engine = Engine::Current();
    if (!engine) return nullptr;
    Camera* first = nullptr;
    Camera* tagged = nullptr;
    engine->Scenes().VisitObjects(false, [&](SceneObject& o) {
        for (Camera* c : o.GetComponents<Camera>()) {
            if (!c->Enabled()) continue;
            // Kept as the fallback: a tagged camera found later still wins over this one.
            if (!first) first = c;
            if (o.Tag() == kMainCameraTag) {
                tagged = c;
                return false;
            }
        }
        return true;
    });
    return tagged ? tagged : first;
}

void Camera::Load(ComponentReader& reader) {
    orthographic_ = reader.Bool("orthographic", orthographic_);
    orthographicSize_ = reader.Float("size", orthographicSize_);
    fieldOfView_ = reader.Float("fieldOfView", fieldOfView_);
    near_ = reader.Float("near", near_);
    far_ = reader.Float("far", far_);
    // Checked once both planes are read, since the rule concerns the pair; it holds for
    // orthographic cameras too.
    if (near_ <= 0.0f || far_ <= near_) reader.Fail("far", "the far plane must lie beyond a near plane above 0");
    if (reader.Has("rect")) {
        const auto v = reader.Floats("rect");
        if (v.size() != 4) reader.Fail("rect", "expected [x, y, width, height]");
        rect_ = Rect{v[0], v[1], v[2], v[3]};
    }
}

}  // namespace hm::engine
