#pragma once
// Moves the one world camera (the entity with CameraComponent and CameraMovementComponent):
// a one-finger drag keeps the ground under the finger and leaves the camera gliding on release,
// a two-finger pinch or the mouse wheel zooms (the orthographic size, within the component's
// range), a third finger turns it when `allowCameraRotate` is set, and FocusOnWorldPointAnimated
// eases it to a world point. On the desktop the left button drags (the mouse is finger 0) and a
// right-button drag turns the camera like the third finger.
//
//   {"type": "CameraMovementSystem", "cameraStateSystem": "systems/CameraStateSystem",
//    "allowCameraRotate": "globals/AllowCameraRotate"}
//
// Every move goes through one placement rule: the point the camera looks at (its forward ray
// on the ground plane) stays inside the rectangle of the two bound transforms, projected on the
// plane when the camera is first taken, and the camera keeps `distance` from it. With
// `isStraightDirection` the camera instead stays on the segment between the two bounds.
// The input is not read while CameraStateSystem reports BlockInput; the movement still runs.
// The engine's input and smoothed frame time by default; a test may hand its own.

#include <cstdint>
#include <functional>

#include <glm/glm.hpp>

#include "foundation/globals/GlobalVariables.h"
#include "foundation/install/ScriptableAsset.h"
#include "foundation/runtime/FingerInput.h"
#include "platform/ecs/Filter.h"
#include "platform/ecs/System.h"
#include "platform/engine/camera/Plane.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/scene/Ref.h"

namespace hm::engine {
class Input;
class Transform;
}  // namespace hm::engine

namespace BWK::Hollowmere::ECS::Code::Camera {

class CameraStateSystem;
struct CameraMovementComponent;

class CameraMovementSystem final : public Velloran::Install::ScriptableAsset, public hm::ecs::UpdateSystem {
public:
    enum class State : std::int32_t { None = 0, Zoom = 1, Swipe = 2, Inertial = 3, MoveToTarget = 4, Rotate = 5 };

    static constexpr float kStopStep = 0.05f;          // world units: a glide or an eased move ends below it
    static constexpr float kRotatePitchPerView = 15.0f;  // degrees per viewport height of drag
    static constexpr float kRotateYawPerView = -10.0f;   // degrees per viewport width of drag
    static constexpr const char* kScrollWheelAxis = "Mouse ScrollWheel";
    static constexpr int kRotateMouseButton = 1;  // the right button
    static constexpr float kTapSlopPixels = 8.0f;  // a finger held during a glide drags beyond it

    struct Setup {
        const CameraStateSystem* cameraStateSystem = nullptr;          // optional
        Skerrow::Globals::GlobalVariableBool* allowCameraRotate = nullptr;  // optional: false
        hm::engine::Input* input = nullptr;                            // null: the engine's
        std::function<float()> frameTime{};                            // null: the engine's smoothed dt
    };

    CameraMovementSystem() = default;
    explicit CameraMovementSystem(Setup setup) : setup_(std::move(setup)) {}

    void ReadFields(hm::engine::AssetReader& reader) override;
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

    void FocusOnWorldPointAnimated(glm::vec3 worldPoint);
    // Eases the camera back to where it stood when it was taken: the level's own framing of its
    // town. Nothing before the camera is taken.
    void ReturnToStartAnimated();
    glm::vec3 CalculateCameraPositionToFocusOnPoint(glm::vec3 worldPoint) const;
    // Where the ray through the middle of the view meets the ground plane; zero when it does not.
    glm::vec3 CalculateFocusedPoint() const;
    void StopMovement() { state_ = State::None; }

    State GetState() const { return state_; }
    // Where the camera glides to while the state is MoveToTarget.
    glm::vec3 TargetPosition() const { return targetPosition_; }
    // Where the camera stood, placed inside its bounds, when it was taken.
    glm::vec3 StartPosition() const { return startPosition_; }
    glm::vec3 WorldBoundMin() const { return worldBoundMin_; }
    glm::vec3 WorldBoundMax() const { return worldBoundMax_; }
    glm::vec3 LastMoveDelta() const { return lastMoveDelta_; }

private:
    void TakeCamera(hm::engine::Camera& camera, const CameraMovementComponent& settings);
    void ReadInput(hm::engine::Camera& camera, const CameraMovementComponent& settings);
    void Move(const CameraMovementComponent& settings);
    void StartSwipe(glm::vec3 screenPoint);
    void ContinueSwipe(glm::vec3 screenPoint);
    void Zoom(glm::vec3 first, glm::vec3 second, const CameraMovementComponent& settings);
    void Rotate(glm::vec3 screenPoint);
    void Place(glm::vec3 wanted, const CameraMovementComponent& settings);
    glm::vec3 OnPlane(glm::vec3 screenPoint) const;
    hm::engine::Input& GetInput() const;
    float FrameTime() const;

    Setup setup_;
    hm::ecs::Filter* cameras_ = nullptr;
    Velloran::FingerInput moveFinger_{0};
    Velloran::FingerInput zoomFinger_{1};
    Velloran::FingerInput rotateFinger_{2};
    hm::engine::Plane planeXZ_{glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(0.0f)};
    hm::engine::Plane planeXY_{glm::vec3(0.0f, 0.0f, 1.0f), glm::vec3(0.0f)};
    hm::engine::Plane plane_ = planeXZ_;
    State state_ = State::None;
    glm::vec3 targetPosition_{0.0f};
    glm::vec3 startPosition_{0.0f};
    glm::vec2 lastScreenPoint_{0.0f};
    float lastZoomDelta_ = 0.0f;
    glm::vec3 lastMoveDelta_{0.0f};
    glm::vec3 lastRotatePoint_{0.0f};
    bool heldDuringGlide_ = false;  // a finger went down while gliding to a target and has not dragged
    glm::vec3 worldBoundMin_{0.0f};
    glm::vec3 worldBoundMax_{0.0f};
    hm::engine::Ref<hm::engine::Camera> drivenCamera_{};
};

}  // namespace BWK::Hollowmere::ECS::Code::Camera
