// Touch input: gestures from the platform's touches and from the mouse, their begin and end
// events, and what never becomes a gesture (touches and presses that start over the UI).
#include <gtest/gtest.h>

#include "battle/field/input/TouchSystem.h"
#include "platform/engine/input/Input.h"
#include "tests/battle/support/BattleBench.h"

namespace BWK::Hollowmere::ECS::Code::TouchInput::Testing {
namespace {

using Simulation::Testing::BattleBench;

// The system under test is built with pointers to begin, end and input, so the fixture owns those
// and drops the bench before them. A test calls Make first, then queues input, then calls Frame to
// let the system see it.
class TouchInputTest : public ::testing::Test {
protected:
    void Make(TouchSystem::Mode mode) {
        bench = std::make_unique<BattleBench>(BattleBench::Options{.systems = {[this, mode](BattleBench&) {
            return std::make_shared<TouchSystem>(TouchSystem::Setup{
                .touchBeginEvent = &begin, .touchEndEvent = &end, .input = &input, .mode = mode});
        }}});
    }
    // One frame: the test's input first, as the engine's input phase would.
    void Frame() {
        // Input must advance before the bench steps, otherwise the system would update on the
        // previous frame's touches.
        input.BeginFrame();
        bench->Step(1);
    }
    void TearDown() override { bench.reset(); }

    hm::engine::Input input;
    TouchEvent begin{"TouchBeginEvent"}, end{"TouchEndEvent"};
    std::unique_ptr<BattleBench> bench;

    void SetUp() override {  // the UI covers x < 100
        // The bound is strict and the pointer id is ignored, so x = 50 is over the UI and x = 100
        // is field, for a finger and the mouse alike.
        input.SetPointerOverUiQuery([](int, glm::vec2 p) { return p.x < 100.0f; });
    }
};

TEST_F(TouchInputTest, TwoFingersGiveTwoGesturesEndingWithTheirLastPositions) {
    Make(TouchSystem::Mode::Touch);
    input.PressFinger(3, {200, 300});
    input.PressFinger(4, {400, 300});
    Frame();
    ASSERT_EQ(begin.BatchedChanges().size(), 2u);
    EXPECT_EQ(begin.BatchedChanges()[0].maxTouches, 1) << "begin reports 1 even with two down";
    input.MoveFinger(3, {210, 305});
    Frame();
    // The release is queued after the move has had its own frame, so the end events must carry a
    // position from an earlier frame.
    input.ReleaseFinger(3);
    input.ReleaseFinger(4);
    Frame();  // the fingers' last reports
    EXPECT_FALSE(end.IsPublished());
    Frame();  // gone: the gestures end
    ASSERT_EQ(end.BatchedChanges().size(), 2u);
    // Both ends report 2 although the first begin reported 1: by then the two fingers had been
    // down together.
    for (const auto& args : end.BatchedChanges()) EXPECT_EQ(args.maxTouches, 2);
    EXPECT_EQ(end.BatchedChanges()[0].fingerId, 3);
    EXPECT_EQ(end.BatchedChanges()[0].pressPosition, glm::vec2(200, 300));
    // The press position stays at (200, 300) while the position follows the move to (210, 305).
    EXPECT_EQ(end.BatchedChanges()[0].position, glm::vec2(210, 305));
    Frame();
    // The entities that track the touches are gone one frame after the end events.
    EXPECT_TRUE(bench->World().With<TouchSystem::InternalTouchComponent>().Build().IsEmpty());
}

// Where the press starts decides: x = 50 is under the UI's 100, so moving on to x = 500 must not
// turn it into a gesture.
TEST_F(TouchInputTest, TouchesAndPressesStartingOverTheUiRaiseNothing) {
    for (const TouchSystem::Mode mode : {TouchSystem::Mode::Touch, TouchSystem::Mode::Mouse}) {
        Make(mode);
        const bool mouse = mode == TouchSystem::Mode::Mouse;
        // Down over the UI, up on the field.
        if (mouse) {
            input.MoveMouse({50, 300});
            input.PressMouseButton(0);
        } else {
            input.PressFinger(0, {50, 300});
        }
        // The press gets a frame of its own, so it is seen at x = 50 before the move.
        Frame();
        if (mouse) {
            input.MoveMouse({500, 300});
            input.ReleaseMouseButton(0);
        } else {
            input.MoveFinger(0, {500, 300});
            // The finger spends a frame down over the field, where a system that checked the
            // current position would begin a gesture.
            Frame();
            input.ReleaseFinger(0);
        }
        Frame();
        // A finger's end comes one frame after its last report, so a single frame would be too
        // early to rule it out.
        Frame();
        // Scheduled covers an event waiting for the next frame, published one that is out now.
        EXPECT_FALSE(begin.IsScheduled() || begin.IsPublished()) << mouse;
        EXPECT_FALSE(end.IsScheduled() || end.IsPublished()) << mouse;
        // The next mode builds a new system on the same input and events, so the old one goes
        // first.
        bench.reset();
    }
}

TEST_F(TouchInputTest, MouseModeOneGestureFromLeftDownToUp) {
    Make(TouchSystem::Mode::Mouse);
    input.MoveMouse({500, 300});
    input.PressMouseButton(0);
    Frame();
    ASSERT_EQ(begin.BatchedChanges().size(), 1u);
    EXPECT_EQ(begin.BatchedChanges()[0].fingerId, 0);
    input.MoveMouse({505, 290});
    input.ReleaseMouseButton(0);
    // Unlike a finger, the mouse ends its gesture in the very frame of the release, at that
    // frame's position.
    Frame();
    ASSERT_EQ(end.BatchedChanges().size(), 1u);
    EXPECT_EQ(end.BatchedChanges()[0].pressPosition, glm::vec2(500, 300));
    EXPECT_EQ(end.BatchedChanges()[0].position, glm::vec2(505, 290));
    EXPECT_EQ(end.BatchedChanges()[0].maxTouches, 1);
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::TouchInput::Testing
