// The world camera: a pinch or the wheel zooms within the range, a drag keeps the ground under
// the finger and glides on, a focus eases to a point, and whatever moves it the look-at point
// stays inside the bounds; the town's bounds are its real extent; the camera switches off under
// an overlay and between the city and the level map.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include <glm/glm.hpp>

#include "battle/BattleComponents.h"
#include "battle/field/camera/CameraComponent.h"
#include "battle/field/camera/CameraDisableMarker.h"
#include "battle/field/camera/CameraDisableSystem.h"
#include "battle/field/camera/CameraMovementComponent.h"
#include "battle/field/camera/CameraMovementSystem.h"
#include "battle/field/camera/CameraStateSystem.h"
#include "battle/field/camera/SwitchCameraSystem.h"
#include "battle/field/level/LevelInitializer.h"
#include "battle/field/location/LocationControl.h"
#include "foundation/globals/GlobalVariables.h"
#include "foundation/globals/GlobalsUpdater.h"
#include "platform/ecs/SystemsGroup.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessBackend.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/engine/scene/Transform.h"

namespace BWK::Hollowmere::ECS::Code::Camera {
namespace {

using hm::engine::SceneObject;
using State = CameraMovementSystem::State;
// The same step goes to the headless backend, the world's update and the movement system, so that
// every clock in a test agrees.
constexpr float kFrame = 1.0f / 60.0f;

// The usual order is Rig, which makes the bounds, the camera and its entity, then Start, which
// adds the systems, then Step for each frame. The movement system takes the camera in its first
// frame, so most tests step once before they touch anything.
class CameraMovementTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = std::make_unique<hm::engine::Engine>(hm::engine::EngineOptions{.assetsDir = HM_ASSETS_DIR},
                                                      std::make_unique<hm::engine::HeadlessBackend>(kFrame));
        Simulation::RegisterBattleComponents(engine->Components());
        engine->GetScreen().SetSize(400, 800);
        // Only fingers act unless a test brings the mouse back, as the right-button drag does.
        input.SetMousePresent(false);
    }
    void TearDown() override {
        // The group's systems point at this fixture's input, event and switch, so they are removed
        // while those still exist. Tests that never add a lasting group leave it null. The world
        // is a shared default, reset so that nothing carries over to the next test.
        if (group) hm::ecs::World::Default().RemoveSystemsGroup(*group);
        engine.reset();
        hm::ecs::World::ResetDefault();
    }

    // A camera 40 units back from the origin, looking down at 50 degrees, size 40 in [35, 50];
    // bounds at (-20, -20) and (20, 20).
    hm::engine::Camera& Rig(CameraMovementComponent settings = {}) {
        SceneObject& min = engine->Scenes().CreateObject("Min");
        min.GetTransform().SetPosition({-20, 0, -20});
        SceneObject& max = engine->Scenes().CreateObject("Max");
        max.GetTransform().SetPosition({20, 0, 20});
        SceneObject& object = engine->Scenes().CreateObject("Camera");
        object.GetTransform().SetEulerAngles({50, 0, 0});
        // The rotation has to be set before this line, since Forward depends on it. Stepping back
        // 40 along it gives about (0, 30.6, -25.7), which puts the look-at point on the origin.
        object.GetTransform().SetPosition(-object.GetTransform().Forward() * kDistance);
        hm::engine::Camera& camera = object.AddComponent<hm::engine::Camera>();
        camera.SetOrthographicSize(40.0f);
        // Distance and bounds are overwritten whatever the caller passed; the other settings stay
        // as the test gave them, so a test names only what it changes.
        settings.distance = kDistance;
        settings.boundMin = &min;
        settings.boundMax = &max;
        cameraEntity = hm::ecs::World::Default().CreateEntity();
        cameraEntity.Set(CameraComponent{.camera = &camera});
        cameraEntity.Set(settings);
        return camera;
    }
    // The state system is added first because the movement system's setup needs a pointer to it.
    // The group is kept in the fixture for TearDown to remove.
    CameraMovementSystem& Start() {
        group = &hm::ecs::World::Default().AddSystemsGroup(300);
        state = group->Add<CameraStateSystem>(CameraStateSystem::Setup{&setState}).get();
        // The frame time is a constant rather than a clock reading, so eased moves and glides take
        // the same number of frames on each run.
        return *group->Add<CameraMovementSystem>(CameraMovementSystem::Setup{
            .cameraStateSystem = state, .allowCameraRotate = &allowRotate, .input = &input, .frameTime = [] {
                return kFrame;
            }});
    }
    // The order makes one frame: input queued since the last step becomes current, the systems
    // read it, and only then are values scheduled for the next frame delivered. An event raised
    // between steps therefore reaches the systems one step late unless the frame end is processed
    // by hand.
    void Step() {
        input.BeginFrame();
        hm::ecs::World::Default().Update(kFrame);
        Skerrow::Globals::GlobalsUpdater::ProcessFrameEnd();
    }
    // Turns viewport parts into pixels, so (0.5, 0.5) becomes (200, 400). The numbers must match
    // the screen size set in SetUp.
    glm::vec2 Pixels(glm::vec2 viewport) const { return viewport * glm::vec2(400, 800); }

    static constexpr float kDistance = 40.0f;
    std::unique_ptr<hm::engine::Engine> engine;
    hm::engine::Input input;
    SetCameraStateEvent setState;
    Skerrow::Globals::GlobalVariableBool allowRotate{{.name = "AllowCameraRotate", .customKey = ""}};
    hm::ecs::SystemsGroup* group = nullptr;
    CameraStateSystem* state = nullptr;
    hm::ecs::Entity cameraEntity{};
};

// Fingers spread by 0.1 of the viewport at zoomSpeed 10: the size drops by 1, never below sizeMin.
TEST_F(CameraMovementTest, PinchingChangesTheSizeByTheSpreadTimesTheZoomSpeed) {
    // At zoomSpeed 10: 40 - 1 = 39; 35.5 - 1 = 34.5 is held at 35; closing by 0.2 gives 40 + 2 =
    // 42; 49.5 + 1 = 50.5 is held at 50.
    const struct {
        float size, spread, expected;
    } cases[] = {{40.0f, 0.1f, 39.0f}, {35.5f, 0.1f, 35.0f}, {40.0f, -0.2f, 42.0f}, {49.5f, -0.1f, 50.0f}};
    hm::engine::Camera& camera = Rig({.zoomSpeed = 10.0f});
    CameraMovementSystem& system = Start();
    Step();  // takes the camera
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        // Written straight to the camera, so the pinch has to start from the camera's present size
        // and not from one remembered from the last case.
        camera.SetOrthographicSize(c.size);
        input.PressFinger(1, Pixels({0.4f, 0.5f}));
        input.PressFinger(2, Pixels({0.6f, 0.5f}));
        Step();  // down: not a pinch yet
        Step();  // both held: the pinch begins, nothing changes
        EXPECT_EQ(system.GetState(), State::Zoom);
        EXPECT_FLOAT_EQ(camera.OrthographicSize(), c.size);
        // The fingers begin 0.2 apart and only the second one moves. In the third case it comes to
        // rest on the first, a distance of zero.
        input.MoveFinger(2, Pixels({0.6f + c.spread, 0.5f}));
        Step();
        EXPECT_NEAR(camera.OrthographicSize(), c.expected, 1e-4f);
        input.ReleaseFinger(1);
        input.ReleaseFinger(2);
        // The state has to be back at None before the next case, or its fingers would carry on
        // this pinch instead of beginning a new one.
        Step();
        Step();
        EXPECT_EQ(system.GetState(), State::None);
    }
}

TEST_F(CameraMovementTest, TheWheelZoomsOnlyWithFewerThanTwoFingersAndKeepsThePinchState) {
    // A zoomSpeed of 10 turns 0.2 of the axis into 2 units, 40 to 38.
    hm::engine::Camera& camera = Rig({.zoomSpeed = 10.0f});
    CameraMovementSystem& system = Start();
    Step();
    input.ScrollMouse({0.0f, 2.0f});  // 0.2 of the axis
    Step();
    EXPECT_NEAR(camera.OrthographicSize(), 38.0f, 1e-4f);

    input.PressFinger(1, Pixels({0.4f, 0.5f}));
    input.PressFinger(2, Pixels({0.6f, 0.5f}));
    Step();
    Step();
    ASSERT_EQ(system.GetState(), State::Zoom);
    // Would bring the size down to 35 if the wheel counted during a pinch.
    input.ScrollMouse({0.0f, 3.0f});
    Step();
    EXPECT_NEAR(camera.OrthographicSize(), 38.0f, 1e-4f) << "two fingers down: the pinch rules";
    input.ReleaseFinger(2);
    // One finger is still down, which is few enough for the wheel: -0.1 of the axis adds 1, 38 to
    // 39.
    input.ScrollMouse({0.0f, -1.0f});
    Step();
    EXPECT_NEAR(camera.OrthographicSize(), 39.0f, 1e-4f);
    EXPECT_EQ(system.GetState(), State::Zoom) << "a wheel frame leaves the pinch state as it is";
    // With no wheel movement in this frame the missing second finger is noticed, and the pinch
    // ends.
    Step();
    EXPECT_EQ(system.GetState(), State::None);
}

// The finger drags the ground, the camera follows, then glides on, each frame slower, and stops
// once a frame's step is shorter than 0.05.
TEST_F(CameraMovementTest, ADragGlidesOnAfterTheReleaseAndStopsBelowTheStopStep) {
    hm::engine::Camera& camera = Rig();
    CameraMovementSystem& system = Start();
    Step();
    const glm::vec3 start = camera.GetTransform().Position();
    input.PressFinger(0, Pixels({0.5f, 0.5f}));
    Step();  // down
    for (int i = 1; i <= 5; ++i) {
        // An even 0.02 of the width, 8 pixels, in each frame, so that the release finds the camera
        // in steady motion.
        input.MoveFinger(0, Pixels({0.5f - 0.02f * static_cast<float>(i), 0.5f}));
        Step();
        EXPECT_EQ(system.GetState(), State::Swipe);
    }
    EXPECT_GT(camera.GetTransform().Position().x, start.x) << "dragging left moves the view right";
    input.ReleaseFinger(0);
    Step();
    ASSERT_EQ(system.GetState(), State::Inertial);
    // The first gliding step is the yardstick; each later one is compared with the step before it,
    // with a little room for rounding.
    float last = glm::length(system.LastMoveDelta());
    int frames = 0;
    // The frame limit turns a glide that never ends into a failed check below instead of a test
    // that hangs.
    while (system.GetState() == State::Inertial && frames++ < 1000) {
        const glm::vec3 before = camera.GetTransform().Position();
        Step();
        const float step = glm::length(camera.GetTransform().Position() - before);
        EXPECT_LT(step, last + 1e-5f) << "each frame slower";
        last = step;
    }
    ASSERT_EQ(system.GetState(), State::None);
    // The last delta stays readable after the stop, and it is the step that was too short to go
    // on.
    EXPECT_LT(glm::length(system.LastMoveDelta()), CameraMovementSystem::kStopStep);
    const glm::vec3 stopped = camera.GetTransform().Position();
    Step();
    // Compared exactly: once the state is None, another frame must not move the camera at all.
    EXPECT_EQ(camera.GetTransform().Position(), stopped);
}

// A focus far outside ends with the look-at point on the bounds' edge and the camera still
// `distance` from it; a huge drag cannot take the view out either.
TEST_F(CameraMovementTest, TheClampKeepsTheLookAtPointInsideTheBounds) {
    hm::engine::Camera& camera = Rig();
    CameraMovementSystem& system = Start();
    Step();
    // The target is outside on both axes, so x is held at 20 and z at -20, the corner of the
    // bounds.
    system.FocusOnWorldPointAnimated({500, 0, -300});
    int frames = 0;
    while (system.GetState() == State::MoveToTarget && frames++ < 2000) Step();
    // The target itself can never be reached, so the move has to end because the held camera no
    // longer gets anywhere.
    ASSERT_EQ(system.GetState(), State::None) << "the eased move still ends";
    glm::vec3 lookAt = system.CalculateFocusedPoint();
    EXPECT_NEAR(lookAt.x, 20.0f, 1e-3f);
    EXPECT_NEAR(lookAt.z, -20.0f, 1e-3f);
    // The clamp shifts the camera together with its look-at point; holding only one of them would
    // change this distance.
    EXPECT_NEAR(glm::distance(lookAt, camera.GetTransform().Position()), kDistance, 1e-3f);

    input.PressFinger(0, Pixels({0.5f, 0.1f}));
    for (int i = 0; i < 120; ++i) {
        // For four frames the finger jumps between 0.9 and 0.1 of the height, 640 pixels at a
        // time, then lets go. The other frames leave room for whatever glide follows.
        if (i < 4) input.MoveFinger(0, Pixels({0.5f, i % 2 == 0 ? 0.9f : 0.1f}));
        if (i == 4) input.ReleaseFinger(0);
        Step();
        // Checked after every frame, so that a view that slips out and comes back is caught too.
        lookAt = system.CalculateFocusedPoint();
        ASSERT_GE(lookAt.x, -20.0f - 1e-3f);
        ASSERT_LE(lookAt.x, 20.0f + 1e-3f);
        ASSERT_GE(lookAt.z, -20.0f - 1e-3f);
        ASSERT_LE(lookAt.z, 20.0f + 1e-3f);
    }
}

// The reveals send the camera to their units; the level then starts from where it was framed,
// eased back there, the last step landing on it exactly.
TEST_F(CameraMovementTest, ReturningToTheStartEasesBackToWhereTheCameraWasTaken) {
    hm::engine::Camera& camera = Rig();
    CameraMovementSystem& system = Start();
    // Called before the first step on purpose: the start position is known only once the system
    // has taken the camera.
    system.ReturnToStartAnimated();
    EXPECT_EQ(system.GetState(), State::None) << "no camera taken yet: nowhere to return to";
    Step();
    const glm::vec3 framed = camera.GetTransform().Position();
    EXPECT_EQ(system.StartPosition(), framed);
    // The first unit lies inside the bounds. The second lies outside, so the way back begins from
    // the clamped corner at (20, 20).
    for (const glm::vec3 unit : {glm::vec3(-15, 0, -12), glm::vec3(60, 0, 60)}) {
        SCOPED_TRACE(unit.x);
        system.FocusOnWorldPointAnimated(unit);
        for (int frames = 0; system.GetState() == State::MoveToTarget && frames < 2000; ++frames) Step();
        // Makes sure the camera has really left, by about 19 units in the first case and 28 in the
        // second; otherwise the return would pass without moving.
        ASSERT_GT(glm::distance(camera.GetTransform().Position(), framed), 5.0f);
        system.ReturnToStartAnimated();
        Step();
        EXPECT_EQ(system.GetState(), State::MoveToTarget) << "eased, not a jump";
        for (int frames = 0; system.GetState() == State::MoveToTarget && frames < 2000; ++frames) Step();
        ASSERT_EQ(system.GetState(), State::None);
        // Far tighter than an ordinary focus, which may stop a little short of its point, so this
        // holds only if the last step sets the position itself.
        EXPECT_NEAR(glm::distance(camera.GetTransform().Position(), framed), 0.0f, 1e-4f);
    }
}

TEST_F(CameraMovementTest, AStraightCameraNeverLeavesTheSegmentBetweenTheBounds) {
    hm::engine::Camera& camera = Rig({.isStraightDirection = true});
    CameraMovementSystem& system = Start();
    Step();
    const auto onSegment = [&] {
        // Here the camera's own position is held, not its look-at point: x equals z and y is 0, as
        // on the line between the two bound objects.
        const glm::vec3 p = camera.GetTransform().Position();
        // The segment from (-20, 0, -20) to (20, 0, 20).
        return std::abs(p.x - p.z) < 1e-3f && std::abs(p.y) < 1e-3f && p.x >= -20.001f && p.x <= 20.001f;
    };
    // Rig leaves the camera at about (0, 30.6, -25.7), well off the line, so the first step must
    // have moved it there.
    EXPECT_TRUE(onSegment()) << "placed on it when taken";
    // One drag sideways, one across both axes and one upwards. Each is pressed, moved and released
    // within three frames and then left to glide for the rest of the 60.
    for (const glm::vec2 to : {glm::vec2(0.9f, 0.5f), glm::vec2(0.1f, 0.1f), glm::vec2(0.5f, 0.95f)}) {
        input.PressFinger(0, Pixels({0.5f, 0.5f}));
        for (int i = 0; i < 60; ++i) {
            if (i == 1) input.MoveFinger(0, Pixels(to));
            if (i == 2) input.ReleaseFinger(0);
            Step();
            ASSERT_TRUE(onSegment());
        }
    }
    // Beyond the far end of the segment, so the camera has to come to rest on the end itself, at x
    // 20.
    system.FocusOnWorldPointAnimated({300, 0, 300});
    for (int i = 0; i < 300; ++i) Step();
    EXPECT_NEAR(camera.GetTransform().Position().x, 20.0f, 1e-3f);
}

// A third finger, or the desktop's right-button drag, turns the camera when rotation is allowed.
TEST_F(CameraMovementTest, ThreeFingersOrARightDragTurnTheCameraOnlyWhenAllowed) {
    hm::engine::Camera& camera = Rig();
    CameraMovementSystem& system = Start();
    Step();
    // The turn is measured from this angle, since Rig already pitches the camera.
    const glm::vec3 euler = camera.GetTransform().LocalEulerAngles();
    allowRotate.SetValue(true);
    input.PressFinger(1, Pixels({0.3f, 0.5f}));
    input.PressFinger(2, Pixels({0.5f, 0.5f}));
    input.PressFinger(3, Pixels({0.7f, 0.5f}));
    Step();
    Step();  // all held: the turn begins at 0
    EXPECT_EQ(system.GetState(), State::Rotate);
    // Only the third finger moves, by 0.1 on both axes: the upward part changes the pitch, the
    // sideways part the yaw.
    input.MoveFinger(3, Pixels({0.8f, 0.6f}));
    Step();
    glm::vec3 turned = camera.GetTransform().LocalEulerAngles();
    EXPECT_NEAR(turned.x, euler.x + 0.1f * CameraMovementSystem::kRotatePitchPerView, 1e-3f);
    // The remainder takes out whole turns, so a yaw read as 359 and one read as -1 count as the
    // same angle.
    EXPECT_NEAR(std::remainder(turned.y - euler.y - 0.1f * CameraMovementSystem::kRotateYawPerView, 360.0f), 0.0f,
                1e-3f);
    for (int finger : {1, 2, 3}) input.ReleaseFinger(finger);
    Step();
    Step();
    EXPECT_EQ(system.GetState(), State::None);

    // SetUp took the mouse away; without it back the right-button drag could not be tested.
    input.SetMousePresent(true);
    input.MoveMouse(Pixels({0.5f, 0.5f}));
    input.PressMouseButton(CameraMovementSystem::kRotateMouseButton);
    Step();
    input.MoveMouse(Pixels({0.5f, 0.7f}));
    Step();
    // The drag goes up by 0.2 and adds to the pitch the fingers left behind, not to the starting
    // one.
    EXPECT_NEAR(camera.GetTransform().LocalEulerAngles().x, turned.x + 0.2f * CameraMovementSystem::kRotatePitchPerView,
                1e-3f);
    input.ReleaseMouseButton(CameraMovementSystem::kRotateMouseButton);
    Step();

    allowRotate.SetValue(false);
    // Read again, because the mouse drag has changed the pitch since the last reading.
    turned = camera.GetTransform().LocalEulerAngles();
    input.PressMouseButton(CameraMovementSystem::kRotateMouseButton);
    Step();
    // Half the view's height, from 0.7 down to 0.2, so a turn that slipped through would be far
    // larger than the tolerance.
    input.MoveMouse(Pixels({0.5f, 0.2f}));
    Step();
    EXPECT_NEAR(camera.GetTransform().LocalEulerAngles().x, turned.x, 1e-4f);
}

TEST_F(CameraMovementTest, BlockedInputIsIgnoredWhileAMoveGoesOn) {
    hm::engine::Camera& camera = Rig();
    CameraMovementSystem& system = Start();
    Step();
    // NextFrame only schedules the state. Processing the frame end here delivers it before the
    // step below, so the wheel movement meets input that is already blocked.
    setState.NextFrame({.cameraState = CameraState::BlockInput});
    Skerrow::Globals::GlobalsUpdater::ProcessFrameEnd();
    system.FocusOnWorldPointAnimated({10, 0, 5});
    input.ScrollMouse({0.0f, 5.0f});
    Step();
    EXPECT_EQ(state->GetCameraState(), CameraState::BlockInput);
    // The size is still the one from Rig, so the wheel was ignored, although the focus asked for
    // in the same frame goes on.
    EXPECT_FLOAT_EQ(camera.OrthographicSize(), 40.0f);
    for (int i = 0; i < 300 && system.GetState() == State::MoveToTarget; ++i) Step();
    // 0.05 / (7 / 60) is about 0.43, which the tolerance of 0.45 rounds up a little.
    const glm::vec3 lookAt = system.CalculateFocusedPoint();
    // The eased move stops once a step is below 0.05, that is within 0.05 / (7 / 60) of the point.
    EXPECT_NEAR(lookAt.x, 10.0f, 0.45f);
    EXPECT_NEAR(lookAt.z, 5.0f, 0.45f);
    EXPECT_EQ(system.GetState(), State::None);
}

// The town's odd extra column lies on +x and its extra row on -z: the camera's bounds are the
// inner faces of the generated walls, not a rectangle centred on the origin.
TEST_F(CameraMovementTest, TheLevelInitializerBoundsTheCameraByTheTownsRealExtent) {
    using Scripts::LocationGenerator::LocationControl;
    // One cell is 2.5 wide: 20 cells reach from -25 to 25. With 21 columns the extra one takes x
    // to 27.5, and with 21 rows the extra one takes z to -27.5. 19 columns split into 9 on the
    // left, -22.5, and 10 on the right, 25.
    const struct {
        int width, height;
        glm::vec3 min, max;
    } cases[] = {{20, 20, {-25, 0, -25}, {25, 0, 25}},
                 {21, 21, {-25, 0, -27.5f}, {27.5f, 0, 25}},
                 {19, 24, {-22.5f, 0, -30}, {25, 0, 30}}};
    // No movement system is started, as the test only needs the camera entity whose bounds the
    // initializer sets.
    Rig();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        SceneObject& town = engine->Scenes().CreateObject("Town");
        LocationControl& control = town.AddComponent<LocationControl>();
        control.SetSize(c.width, c.height);
        control.UpdateBounds(c.width, c.height);
        // Guards the setup: the current town must be this case's, not one from an earlier case.
        ASSERT_EQ(LocationControl::Current(), &control);
        // A group of its own, added for one update and removed again, so that each case gets a
        // fresh initializer.
        auto& init = hm::ecs::World::Default().AddSystemsGroup(100);
        init.Add<Level::LevelInitializer>();
        hm::ecs::World::Default().Update(kFrame);
        hm::ecs::World::Default().RemoveSystemsGroup(init);
        const auto& movement = cameraEntity.Get<CameraMovementComponent>();
        // Exact comparison works here because multiples of 2.5 up to 30 have no rounding error in
        // a float.
        EXPECT_EQ(movement.boundMin->GetTransform().Position(), c.min);
        EXPECT_EQ(movement.boundMax->GetTransform().Position(), c.max);
        // A wall's position is the middle of its thickness, so the inner face lies half a
        // thickness further in: to the right of the left wall, to the left of the right one.
        const float inset = LocationControl::kBoundThickness * 0.5f;
        const LocationControl::Data& walls = control.GetData();
        EXPECT_FLOAT_EQ(walls.boundLeft->GetTransform().Position().x + inset, c.min.x);
        EXPECT_FLOAT_EQ(walls.boundRight->GetTransform().Position().x - inset, c.max.x);
        EXPECT_FLOAT_EQ(walls.boundBottom->GetTransform().Position().z + inset, c.min.z);
        EXPECT_FLOAT_EQ(walls.boundTop->GetTransform().Position().z - inset, c.max.z);
        // Destroyed at once, so that the next case does not find two towns in the scene.
        engine->Scenes().DestroyImmediate(town);
    }
}

// A scene's one camera size suits one window shape: the level's start fits the whole town to
// the window it finds, across a tall one and from top to bottom in a wide one, inside the zoom range.
TEST_F(CameraMovementTest, TheLevelInitializerFitsTheWholeTownToTheWindowsShape) {
    using Scripts::LocationGenerator::LocationControl;
    // The town is 50 across and, seen at 50 degrees, about 50 * sin 50 = 38.3 up the view. A 400 x
    // 800 window is half as wide as it is tall, so the width fills first. At 1280 x 800 the width
    // needs only 50 / 1.6 = 31.3 of height, so the 38.3 decides.
    const struct {
        int width, height;
        float sizeMax;
        bool filledAcross, clamped;
    } cases[] = {{400, 800, 200.0f, true, false}, {1280, 800, 200.0f, false, false}, {400, 800, 30.0f, true, true}};
    // The lower limit is taken down from 35, so that it does not stop the fit in the wide window.
    hm::engine::Camera& camera = Rig({.sizeMin = 5.0f});
    SceneObject& town = engine->Scenes().CreateObject("Town");
    LocationControl& control = town.AddComponent<LocationControl>();
    control.SetSize(20, 20);
    control.UpdateBounds(20, 20);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " up to " + std::to_string(c.sizeMax));
        engine->GetScreen().SetSize(c.width, c.height);
        cameraEntity.Get<CameraMovementComponent>().sizeMax = c.sizeMax;
        // Each case starts from the same size, so a result left over from the case before cannot
        // pass for a new fit.
        camera.SetOrthographicSize(40.0f);
        auto& init = hm::ecs::World::Default().AddSystemsGroup(100);
        init.Add<Level::LevelInitializer>();
        hm::ecs::World::Default().Update(kFrame);
        hm::ecs::World::Default().RemoveSystemsGroup(init);
        // With the limit at 30 the town does not fit the tall window, so the size must sit on the
        // limit, and the checks that every corner is in view are skipped.
        if (c.clamped) {
            EXPECT_EQ(camera.OrthographicSize(), c.sizeMax);
            continue;
        }
        // Started at the opposite ends of the viewport, so that corners inside it pull both values
        // to the town's real edges.
        glm::vec2 low(1.0f), high(0.0f);
        for (const glm::vec3 corner : {glm::vec3(-25, 0, -25), glm::vec3(25, 0, 25), glm::vec3(-25, 0, 25), glm::vec3(25, 0, -25)}) {
            const glm::vec3 v = camera.WorldToViewportPoint(corner);
            low = glm::min(low, glm::vec2(v));
            high = glm::max(high, glm::vec2(v));
        }
        EXPECT_GT(low.x, 0.0f);
        EXPECT_GT(low.y, 0.0f);
        EXPECT_LT(high.x, 1.0f);
        EXPECT_LT(high.y, 1.0f);
        const glm::vec2 span = high - low;
        const float filled = c.filledAcross ? span.x : span.y;
        // The direction that fills first takes up the whole view less the margin, so the town is
        // neither cut off nor smaller than it needs to be.
        EXPECT_NEAR(filled, 1.0f / Level::LevelInitializer::kFrameMargin, 1e-4f);
        // The other direction must have room to spare, which shows that the right one of the two
        // decided the size.
        EXPECT_LT(c.filledAcross ? span.y : span.x, filled);
    }
}

TEST_F(CameraMovementTest, AnOverlayMarkerSwitchesTheCameraOffUntilItGoes) {
    hm::engine::Camera& camera = Rig();
    // Set up without Start, because only the disabling system is under test; it still goes into
    // `group`, so TearDown removes it.
    group = &hm::ecs::World::Default().AddSystemsGroup(300);
    group->Add<CameraDisableSystem>();
    Step();
    EXPECT_TRUE(camera.Enabled());
    hm::ecs::Entity overlay = hm::ecs::World::Default().CreateEntity();
    overlay.Set(CameraDisableMarker{});
    Step();
    EXPECT_FALSE(camera.Enabled());
    // Destroying the entity is all an overlay has to do; nobody switches the camera back on by
    // hand.
    overlay.Destroy();
    Step();
    EXPECT_TRUE(camera.Enabled());
}

TEST_F(CameraMovementTest, OpeningTheLevelMapSwapsTheRigsAndClosingItStopsTheCamera) {
    Rig();
    SceneObject& city = engine->Scenes().CreateObject("City Rig");
    SceneObject& map = engine->Scenes().CreateObject("Map Rig");
    // The starting point matches the switch, which is off: city shown, map hidden. The first step
    // must leave that alone.
    map.SetActive(false);
    hm::ecs::World::Default().CreateEntity().Set(CityCameraComponent{.camera = &city});
    hm::ecs::World::Default().CreateEntity().Set(LevelMapCameraComponent{.camera = &map});
    Skerrow::Globals::GlobalVariableBool started{{.name = "StartedLevelMap", .customKey = ""}};
    CameraMovementSystem& movement = Start();
    group->Add<SwitchCameraSystem>(SwitchCameraSystem::Setup{.startedLevelMap = &started, .cameraMovementSystem = &movement});
    Step();
    EXPECT_TRUE(city.ActiveSelf());
    EXPECT_FALSE(map.ActiveSelf());
    started.SetValue(true);
    Step();
    EXPECT_FALSE(city.ActiveSelf()) << "at once";
    EXPECT_TRUE(map.ActiveSelf());
    // Puts a move under way first, since a camera already at rest would be at None whether or not
    // closing the map stopped it.
    movement.FocusOnWorldPointAnimated({5, 0, 5});
    started.SetValue(false);
    Step();
    EXPECT_TRUE(city.ActiveSelf());
    EXPECT_FALSE(map.ActiveSelf());
    EXPECT_EQ(movement.GetState(), State::None) << "back in the city the camera stops";
}


// The city and the level map each have a camera object; only the active one has a camera entity,
// so the movement system (which drives the single one) follows the switch.
TEST_F(CameraMovementTest, OnlyTheActiveCameraObjectHasACameraEntity) {
    // Each object gets a camera and a provider; the provider is what gives the object its camera
    // entity while the object is active.
    const auto makeCamera = [&](const char* name) -> SceneObject& {
        SceneObject& object = engine->Scenes().CreateObject(name);
        object.AddComponent<hm::engine::Camera>();
        object.AddComponent<CameraComponentProvider>();
        return object;
    };
    SceneObject& city = makeCamera("City Camera");
    SceneObject& map = makeCamera("Level Map Camera");
    hm::ecs::Filter& cameras = hm::ecs::World::Default().With<CameraComponent>().Build();
    // Refresh brings the filter up to date with objects switched since the last call. The result
    // is null for no camera as well as for several, so a pointer means there is exactly one.
    const auto driven = [&]() -> const hm::engine::Camera* {
        hm::ecs::World::Default().Refresh();
        if (cameras.Count() != 1) return nullptr;
        return cameras.First().Get<CameraComponent>().camera.Get();
    };
    EXPECT_EQ(driven(), nullptr) << "both active: no single camera";
    map.SetActive(false);
    EXPECT_EQ(driven(), city.GetComponent<hm::engine::Camera>());
    city.SetActive(false);
    map.SetActive(true);
    EXPECT_EQ(driven(), map.GetComponent<hm::engine::Camera>());
    // The city is still inactive, so null now stands for no camera at all, where at the start it
    // stood for two.
    engine->Scenes().DestroyImmediate(map);
    EXPECT_EQ(driven(), nullptr);
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::Camera
