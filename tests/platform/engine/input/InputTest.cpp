/*
 * Checks how raw finger and mouse events become per-frame input state. Events are queued as they
 * arrive and show up at the next BeginFrame, so each test feeds events, begins a frame and reads
 * the state. A press and its release are never merged into one frame, which keeps a fast tap or
 * click visible to code that polls once a frame.
 */
#include "platform/engine/input/Input.h"

#include <gtest/gtest.h>

#include "platform/core/Exceptions.h"

namespace hm::engine {
namespace {

TEST(Input, AFingerGoesThroughItsPhasesOneFrameEach) {
    Input input;
    input.PressFinger(3, {10, 20});
    input.BeginFrame();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 3);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    input.BeginFrame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
    input.MoveFinger(3, {15, 18});
    input.BeginFrame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    // The delta is taken against the previous frame's position: (15 - 10, 18 - 20).
    EXPECT_EQ(input.GetTouch(0).deltaPosition, glm::vec2(5, -2));
    input.ReleaseFinger(3);
    input.BeginFrame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input.GetTouch(0).position, glm::vec2(15, 18));
    input.BeginFrame();
    EXPECT_EQ(input.TouchCount(), 0);
    // The ended touch is dropped a frame later, and an index at or past TouchCount throws.
    EXPECT_THROW(input.GetTouch(0), core::ArgumentOutOfRangeException);
}

TEST(Input, ATapBetweenTwoFramesIsReportedOverTwoFrames) {
    Input input;
    input.PressFinger(0, {1, 1});
    // A move in the same frame as the press is folded in: the touch still begins, but at (2, 2).
    input.MoveFinger(0, {2, 2});
    input.ReleaseFinger(0);
    input.PressFinger(1, {9, 9});  // another finger does not wait
    input.BeginFrame();
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input.GetTouch(0).position, glm::vec2(2, 2));
    input.BeginFrame();
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Stationary);
    input.CancelFinger(1);
    input.BeginFrame();
    ASSERT_EQ(input.TouchCount(), 1);
    // Finger 0 is gone after its Ended frame, so finger 1 has moved down to index 0; indices are
    // not stable, finger ids are.
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Canceled);
}

TEST(Input, MouseButtonsHaveDownAndUpEdgesAndTheWheelAnAxis) {
    Input input;
    input.MoveMouse({100, 50});
    input.PressMouseButton(0);
    input.ReleaseMouseButton(0);
    input.ScrollMouse({0, 2});
    input.BeginFrame();
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_TRUE(input.GetMouseButton(0));
    // The release already queued is held back until the next frame.
    EXPECT_FALSE(input.GetMouseButtonUp(0));
    EXPECT_EQ(input.MousePosition(), glm::vec3(100, 50, 0));
    // A scroll of 2 reads as 0.2 on the axis, for one frame.
    EXPECT_FLOAT_EQ(input.MouseScrollWheel(), 0.2f);
    input.BeginFrame();
    EXPECT_FALSE(input.GetMouseButtonDown(0));
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    EXPECT_FALSE(input.GetMouseButton(0));
    EXPECT_FLOAT_EQ(input.MouseScrollWheel(), 0.0f);
    EXPECT_FALSE(input.GetMouseButton(7));
}

TEST(Input, OverUiAsksTheInstalledQuery) {
    Input input;
    input.PressFinger(4, {300, 40});
    input.BeginFrame();
    // Without a query, no pointer counts as over the UI.
    EXPECT_FALSE(input.IsPointerOverUI(4));
    input.SetPointerOverUiQuery([](int id, glm::vec2 p) { return id == 4 && p.y < 100; });
    EXPECT_TRUE(input.IsPointerOverUI(4));
    EXPECT_FALSE(input.IsPointerOverUI(Input::kMousePointerId));
}

TEST(Input, ReleaseAllEndsWhatIsHeld) {
    Input input;
    input.PressFinger(0, {1, 1});
    input.PressMouseButton(1);
    input.BeginFrame();
    input.ReleaseAll();
    input.BeginFrame();
    // Fingers are cancelled, not ended, so a forced release does not look like a finished tap.
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_TRUE(input.GetMouseButtonUp(1));
}

}  // namespace
}  // namespace hm::engine
