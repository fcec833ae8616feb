#pragma once
// A camera component: how the world is seen from its object. The camera looks along its
// object's forward axis (+z); screen points are pixels from the lower-left corner of the screen,
// viewport points run 0..1 across the camera's rectangle, and the z of a screen or viewport point
// is the distance in world units in front of the camera.
//
// Orthographic cameras show `OrthographicSize` world units from the centre to the top edge;
// perspective cameras a vertical `FieldOfView` in degrees. A custom projection matrix (for an
// oblique view) replaces the computed one until `ResetProjectionMatrix`. The conversions use the
// engine's screen for the pixel size.
// Asset fields: "orthographic" (bool, true), "size" (5), "fieldOfView" (60), "near" (0.3),
// "far" (1000), "rect" ([x, y, width, height], [0, 0, 1, 1]).

#include <glm/glm.hpp>

#include "platform/engine/Rect.h"
#include "platform/engine/camera/Ray.h"
#include "platform/engine/camera/ScreenProjection.h"
#include "platform/engine/scene/Component.h"

namespace hm::engine {

class Camera : public Component {
public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    bool Orthographic() const { return orthographic_; }
    void SetOrthographic(bool orthographic) { orthographic_ = orthographic; }
    float OrthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float size) { orthographicSize_ = size; }
    float FieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
    float NearClipPlane() const { return near_; }
    void SetNearClipPlane(float distance) { near_ = distance; }
    float FarClipPlane() const { return far_; }
    void SetFarClipPlane(float distance) { far_ = distance; }
    Rect ViewportRect() const { return rect_; }
    void SetViewportRect(Rect rect) { rect_ = rect; }

    Rect PixelRect() const;
    float Aspect() const;

    glm::mat4 WorldToCameraMatrix() const;
    glm::mat4 ProjectionMatrix() const;
    void SetProjectionMatrix(const glm::mat4& projection);
    void ResetProjectionMatrix() { customProjection_ = false; }
    bool HasCustomProjection() const { return customProjection_; }

    // The view as it stands now, for projecting many points in one frame.
    ScreenProjection Projection() const;

    glm::vec3 WorldToViewportPoint(glm::vec3 world) const;
    glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
    glm::vec3 ViewportToWorldPoint(glm::vec3 viewport) const;
    glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const;
    glm::vec3 ScreenToViewportPoint(glm::vec3 screen) const;
    glm::vec3 ViewportToScreenPoint(glm::vec3 viewport) const;
    // From the near plane through the point, away from the camera.
    Ray ViewportPointToRay(glm::vec3 viewport) const;
    Ray ScreenPointToRay(glm::vec3 screen) const;

    // Asks for one render of this camera; the drawing backend renders every frame anyway, so this
    // is counted (for tests of code that re-renders after a change).
    void Render() { ++renderRequests_; }
    int RenderRequests() const { return renderRequests_; }

    // The enabled camera tagged "MainCamera" on an active object, else the first enabled camera;
    // nullptr when there is none or no engine runs.
    static Camera* Main();

    void Load(ComponentReader& reader) override;

private:
    // The world points of a viewport point on the near and far planes.
    void NearFar(glm::vec2 viewport, glm::vec3& nearPoint, glm::vec3& farPoint) const;

    bool orthographic_ = true;
    float orthographicSize_ = 5.0f;
    float fieldOfView_ = 60.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    Rect rect_{0.0f, 0.0f, 1.0f, 1.0f};
    bool customProjection_ = false;
    glm::mat4 projection_{1.0f};
    int renderRequests_ = 0;
};

}  // namespace hm::engine
