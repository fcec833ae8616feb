/*
 * Runs the world camera as a small state machine in two steps per frame: ReadInput turns fingers,
 * mouse and wheel into a state and a target position, then Move advances the camera for that
 * state. Zoom and rotation are written to the camera at once, while drags and focus requests only
 * set targetPosition_ and are eased over later frames. Position writes go through Place, which
 * applies the bounds. The step measured after each placement, lastMoveDelta_, both ends an eased
 * move and feeds the glide after a drag. A camera must be taken before input or movement runs,
 * since both use drivenCamera_ unchecked.
 */
#include "battle/field/camera/CameraMovementSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "battle/field/camera/CameraComponent.h"
#include "battle/field/camera/CameraMovementComponent.h"
#include "battle/field/camera/CameraStateSystem.h"
#include "foundation/globals/ScriptableGlobalVariable.h"
#include "foundation/install/ScriptableReferences.h"
#include "platform/core/Log.h"
#include "platform/ecs/World.h"
#include "platform/engine/Engine.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"

namespace BWK::Hollowmere::ECS::Code::Camera {

namespace {

constexpr const char* kTag = "CameraMovementSystem";
// Wheel values up to this count as no scroll. The wheel branch returns before the drag is read, so
// float noise would otherwise block swiping.
constexpr float kWheelEpsilon = 1e-6f;

using Velloran::FingerState;

}  // namespace

void CameraMovementSystem::ReadFields(hm::engine::AssetReader& reader) {
    // Both keys are optional: without a state system input is never blocked, and without the
    // switch rotation stays off. A state system key that is present but resolves to nothing fails
    // the load.
    if (reader.Has("cameraStateSystem")) {
        setup_.cameraStateSystem = Velloran::Install::ReadReference<CameraStateSystem>(reader, "cameraStateSystem");
        if (setup_.cameraStateSystem == nullptr) reader.Fail("cameraStateSystem", "needs the camera state system");
    }
    if (reader.Has("allowCameraRotate"))
        setup_.allowCameraRotate =
            &Skerrow::Globals::ScriptableGlobal<Skerrow::Globals::GlobalVariableBool>::Read(reader, "allowCameraRotate");
}

void CameraMovementSystem::OnAwake() {
    cameras_ = &World().With<CameraComponent, CameraMovementComponent>().Build();
}

hm::engine::Input& CameraMovementSystem::GetInput() const {
    return setup_.input ? *setup_.input : hm::engine::Engine::Instance().GetInput();
}

float CameraMovementSystem::FrameTime() const {
    return setup_.frameTime ? setup_.frameTime() : hm::engine::Engine::Instance().GetTime().SmoothDeltaTime();
}

void CameraMovementSystem::OnUpdate(float) {
    if (cameras_->Count() != 1) return;
    const hm::ecs::Entity entity = cameras_->First();
    hm::engine::Camera* camera = entity.Get<CameraComponent>().camera.Get();
    if (camera == nullptr) return;
    // Copied anew each frame, so changed speeds and ranges apply on the next update. The bound
    // rectangle does not follow: it is computed only in TakeCamera.
    const CameraMovementComponent settings = entity.Get<CameraMovementComponent>();
    // Chosen before TakeCamera, which projects the bounds onto this plane.
    plane_ = settings.isUpDirection ? planeXY_ : planeXZ_;
    if (camera != drivenCamera_.Get()) TakeCamera(*camera, settings);
    const bool blocked =
        setup_.cameraStateSystem != nullptr && setup_.cameraStateSystem->GetCameraState() == CameraState::BlockInput;
    // Skipping only the input leaves the state as it is, so a glide or focus move already running
    // carries on while blocked.
    if (!blocked) ReadInput(*camera, settings);
    Move(settings);
}

void CameraMovementSystem::TakeCamera(hm::engine::Camera& camera, const CameraMovementComponent& settings) {
    drivenCamera_ = &camera;
    const hm::engine::SceneObject* min = settings.boundMin.Get();
    const hm::engine::SceneObject* max = settings.boundMax.Get();
    if (min != nullptr && max != nullptr) {
        const glm::vec3 a = plane_.ClosestPointOnPlane(min->GetTransform().Position());
        const glm::vec3 b = plane_.ClosestPointOnPlane(max->GetTransform().Position());
        // Sorted per axis, so the two bound objects may be any opposite corners: (5, 0, -3) and
        // (-2, 0, 4) give a minimum of (-2, 0, -3) and a maximum of (5, 0, 4).
        worldBoundMin_ = glm::min(a, b);
        worldBoundMax_ = glm::max(a, b);
    } else {
        // A scene that forgot its bounds keeps a free camera rather than one pinned to the origin.
        hm::core::Log::Error(kTag, "The camera '" + camera.GetSceneObject().Path() + "' has no bound transforms");
        worldBoundMin_ = glm::vec3(-std::numeric_limits<float>::max());
        worldBoundMax_ = glm::vec3(std::numeric_limits<float>::max());
    }
    camera.SetOrthographicSize(std::clamp(camera.OrthographicSize(), settings.sizeMin, settings.sizeMax));
    Place(camera.GetTransform().Position(), settings);
    // Read back after Place, so the stored start already obeys the bounds and
    // ReturnToStartAnimated can reach it.
    startPosition_ = camera.GetTransform().Position();
}

// Gestures are tried in a fixed order: two fingers, right-button drag, wheel, then one-finger
// swipe. The first that applies returns, so a single frame never both zooms and drags.
void CameraMovementSystem::ReadInput(hm::engine::Camera& camera, const CameraMovementComponent& settings) {
    hm::engine::Input& input = GetInput();
    glm::vec3 movePoint, zoomPoint, rotatePoint;
    const FingerState move = moveFinger_.GetFingerState(movePoint, input);
    const FingerState zoom = zoomFinger_.GetFingerState(zoomPoint, input);
    const FingerState rotate = rotateFinger_.GetFingerState(rotatePoint, input);
    const bool rotationAllowed = setup_.allowCameraRotate != nullptr && setup_.allowCameraRotate->Value();

    if (move == FingerState::Pressed && zoom == FingerState::Pressed) {
        if (rotate == FingerState::Pressed && rotationAllowed)
            Rotate(rotatePoint);
        else
            Zoom(movePoint, zoomPoint, settings);
        return;
    }
    // The desktop's right-button drag stands for the third finger.
    if (rotationAllowed && input.MousePresent() && input.GetMouseButton(kRotateMouseButton)) {
        Rotate(input.MousePosition());
        return;
    }
    const float wheel = input.MouseScrollWheel();
    if (std::abs(wheel) > kWheelEpsilon) {
        camera.SetOrthographicSize(
            std::clamp(camera.OrthographicSize() - wheel * settings.zoomSpeed, settings.sizeMin, settings.sizeMax));
        return;
    }
    // Reached only once no pinch or rotation is active. The state falls to None, so a swipe
    // interrupted by a pinch does not resume with the finger that stays down; it takes a new Down
    // to start one.
    if (state_ == State::Rotate) {
        state_ = State::None;
        lastRotatePoint_ = glm::vec3(0.0f);
    } else if (state_ == State::Zoom) {
        state_ = State::None;
    }
    if (move == FingerState::Down) {
        StartSwipe(movePoint);
    } else if (move == FingerState::Pressed) {
        ContinueSwipe(movePoint);
    } else {
        heldDuringGlide_ = false;
        // The glide starts from lastMoveDelta_, the step Move took in the last swipe frame.
        if (state_ == State::Swipe) state_ = State::Inertial;
    }
}

void CameraMovementSystem::StartSwipe(glm::vec3 screenPoint) {
    lastScreenPoint_ = glm::vec2(screenPoint);
    // A tap (a zombie raised) must not stop a glide to a target, such as the return to the
    // level's framing after the reveals: the glide yields only once the finger drags.
    if (state_ == State::MoveToTarget) {
        heldDuringGlide_ = true;
        return;
    }
    state_ = State::Swipe;
    // Starting the target at the camera's own position keeps it from jumping towards a target left
    // by an earlier move.
    targetPosition_ = drivenCamera_->GetTransform().Position();
    ContinueSwipe(screenPoint);
}

void CameraMovementSystem::ContinueSwipe(glm::vec3 screenPoint) {
    if (heldDuringGlide_) {
        // Measured from where the finger went down, as lastScreenPoint_ is not updated while held.
        // From (100, 100), a finger at (106, 104) is about 7.2 pixels away and still a tap; at
        // (108, 106) it is 10 away and becomes a drag.
        if (glm::distance(glm::vec2(screenPoint), lastScreenPoint_) <= kTapSlopPixels) return;
        heldDuringGlide_ = false;
        state_ = State::Swipe;
        targetPosition_ = drivenCamera_->GetTransform().Position();
    }
    if (state_ != State::Swipe || GetInput().TouchCount() > 1) return;
    const glm::vec3 before = OnPlane(glm::vec3(lastScreenPoint_, 0.0f));
    const glm::vec3 now = OnPlane(screenPoint);
    lastScreenPoint_ = glm::vec2(screenPoint);
    // The camera moves against the finger: if the finger's ground point goes from x 2 to x 5, the
    // target's x drops by 3. Move then eases towards it.
    targetPosition_ -= now - before;
}

glm::vec3 CameraMovementSystem::OnPlane(glm::vec3 screenPoint) const {
    const hm::engine::Ray ray = drivenCamera_->ScreenPointToRay(screenPoint);
    float enter = 0.0f;
    plane_.Raycast(ray, enter);  // the distance counts whether or not the ray meets the plane
    return ray.GetPoint(enter);
}

// Works on the change in finger distance, in viewport units so that screen resolution does not
// matter. Spreading from 0.3 to 0.5 at zoomSpeed 10 takes the size from 42 to 40, which zooms in.
void CameraMovementSystem::Zoom(glm::vec3 first, glm::vec3 second, const CameraMovementComponent& settings) {
    hm::engine::Camera& camera = *drivenCamera_;
    const float d = glm::distance(glm::vec2(camera.ScreenToViewportPoint(first)),
                                  glm::vec2(camera.ScreenToViewportPoint(second)));
    if (state_ != State::Zoom) {
        state_ = State::Zoom;
        // The first frame of a pinch only records the distance; the change is then zero and the
        // size does not jump.
        lastZoomDelta_ = d;
    }
    camera.SetOrthographicSize(std::clamp(camera.OrthographicSize() - (d - lastZoomDelta_) * settings.zoomSpeed,
                                          settings.sizeMin, settings.sizeMax));
    lastZoomDelta_ = d;
}

void CameraMovementSystem::Rotate(glm::vec3 screenPoint) {
    hm::engine::Transform& transform = drivenCamera_->GetTransform();
    const glm::vec3 v = drivenCamera_->ScreenToViewportPoint(screenPoint);
    if (state_ != State::Rotate) {
        state_ = State::Rotate;
        // As with the pinch, the first frame yields no turn. After that, dragging right by half
        // the view's width changes the yaw by -5 degrees.
        lastRotatePoint_ = v;
    }
    const glm::vec3 p = lastRotatePoint_;
    lastRotatePoint_ = v;
    const glm::vec3 euler = transform.LocalEulerAngles();
    transform.SetLocalEulerAngles({euler.x + (v.y - p.y) * kRotatePitchPerView,
                                   euler.y + (v.x - p.x) * kRotateYawPerView, euler.z});
}

void CameraMovementSystem::Move(const CameraMovementComponent& settings) {
    // Share of the remaining way covered this frame. At speed 10, a frame of 0.016 s covers 0.16
    // of it; a frame of 0.2 s would give 2 and is cut to 1, so a slow frame lands on the target
    // instead of overshooting.
    const auto fraction = [this](float speed) { return std::clamp(speed * FrameTime(), 0.0f, 1.0f); };
    const glm::vec3 position = drivenCamera_->GetTransform().Position();
    switch (state_) {
        case State::MoveToTarget:
        case State::Swipe: {
            const float speed = state_ == State::Swipe ? settings.swipeSpeed : settings.targetSpeed;
            Place(glm::mix(position, targetPosition_, fraction(speed)), settings);
            // The step actually taken: held at a bound, a focus beyond it ends there instead of
            // pressing on for ever, and a drag into the bound leaves no glide.
            lastMoveDelta_ = drivenCamera_->GetTransform().Position() - position;
            // The step shrinks with the remaining distance. At speed 7 and 60 frames per second it
            // is about 0.117 of the way, so the move ends with roughly 0.43 units left, covered by
            // the final Place.
            if (state_ == State::MoveToTarget && glm::length(lastMoveDelta_) < kStopStep) {
                Place(targetPosition_, settings);  // the ease slows for ever: its last step lands on the target
                state_ = State::None;
            }
            break;
        }
        case State::Inertial:
            // The delta is a step per frame, not a speed. With inertiaSpeed 3 and a 0.02 s frame
            // it loses 6 percent, so 0.4 becomes 0.376.
            lastMoveDelta_ = glm::mix(lastMoveDelta_, glm::vec3(0.0f), fraction(settings.inertiaSpeed));
            if (glm::length(lastMoveDelta_) < kStopStep) state_ = State::None;
            Place(position + lastMoveDelta_, settings);  // the last small step is still taken
            break;
        case State::None:
        case State::Zoom:
        case State::Rotate:
            break;
    }
}

void CameraMovementSystem::Place(glm::vec3 wanted, const CameraMovementComponent& settings) {
    hm::engine::Transform& transform = drivenCamera_->GetTransform();
    if (settings.isStraightDirection) {
        const hm::engine::SceneObject* min = settings.boundMin.Get();
        const hm::engine::SceneObject* max = settings.boundMax.Get();
        if (min == nullptr || max == nullptr) {
            transform.SetPosition(wanted);
            return;
        }
        const glm::vec3 from = min->GetTransform().Position();
        const glm::vec3 to = max->GetTransform().Position();
        const float length = glm::distance(from, to);
        // Coinciding bounds have no direction to divide out, so the camera is pinned to that
        // point.
        if (length <= 0.0f) {
            transform.SetPosition(from);
            return;
        }
        const glm::vec3 along = (to - from) / length;
        // Projects the wanted position onto the segment and clamps the length along it, so
        // sideways movement is dropped and the ends hold.
        transform.SetPosition(from + along * std::clamp(glm::dot(wanted - from, along), 0.0f, length));
        return;
    }
    const glm::vec3 f = transform.Forward();
    float a = 0.0f;
    plane_.Raycast(hm::engine::Ray(wanted, f), a);
    const glm::vec3 lookAt = wanted + f * a;
    glm::vec3 placed = lookAt - f * settings.distance;
    // The look-at point's limits are shifted by the same offset as the camera, so clamping the
    // camera clamps what it looks at. With forward (0, -0.8, 0.6), distance 40 and a z bound of
    // 20, the camera's z stops at 20 - 24 = -4.
    placed.x = std::clamp(placed.x, worldBoundMin_.x - f.x * settings.distance, worldBoundMax_.x - f.x * settings.distance);
    placed.z = std::clamp(placed.z, worldBoundMin_.z - f.z * settings.distance, worldBoundMax_.z - f.z * settings.distance);
    transform.SetPosition(placed);
}

void CameraMovementSystem::ReturnToStartAnimated() {
    // Before a camera is taken startPosition_ is still zero and must not become a target.
    if (drivenCamera_.Get() == nullptr) return;
    targetPosition_ = startPosition_;
    state_ = State::MoveToTarget;
}

void CameraMovementSystem::FocusOnWorldPointAnimated(glm::vec3 worldPoint) {
    targetPosition_ = CalculateCameraPositionToFocusOnPoint(worldPoint);
    state_ = State::MoveToTarget;
}

glm::vec3 CameraMovementSystem::CalculateCameraPositionToFocusOnPoint(glm::vec3 worldPoint) const {
    const hm::engine::Camera* camera = drivenCamera_.Get();
    if (camera == nullptr) return worldPoint;
    const glm::vec3 focused = CalculateFocusedPoint();
    const glm::vec3 c = camera->GetTransform().Position();
    // Shifts the camera by the ground offset between the view's centre and the point, keeping its
    // height. A camera at (0, 32, 6) looking at (0, 0, 30) goes to (10, 32, 26) for the point (10,
    // 0, 50). Bounds are not applied here but by Place as the camera moves.
    return {worldPoint.x - focused.x + c.x, c.y, worldPoint.z - focused.z + c.z};
}

glm::vec3 CameraMovementSystem::CalculateFocusedPoint() const {
    const hm::engine::Camera* camera = drivenCamera_.Get();
    if (camera == nullptr) return glm::vec3(0.0f);
    const hm::engine::Ray ray = camera->ViewportPointToRay({0.5f, 0.5f, 0.0f});
    float enter = 0.0f;
    if (!plane_.Raycast(ray, enter)) return glm::vec3(0.0f);
    return ray.GetPoint(enter);
}

}  // namespace BWK::Hollowmere::ECS::Code::Camera
