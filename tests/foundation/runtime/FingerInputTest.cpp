/*
 * Checks how a FingerInput picks one touch out of the input's list and reports its state and
 * position. Tests press, move and release fingers on an Input, and the fixture's Read begins a
 * frame before asking for the state. A set of finger ids stands in for the test whether a touch is
 * over the UI. The cases cover a plain touch, a cancelled one, touches that start over the UI, and
 * the choice among several.
 */
#include "foundation/runtime/FingerInput.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/engine/input/Input.h"

namespace Velloran {
namespace {

class Finger : public ::testing::Test {
protected:
    Finger() {
        input.SetPointerOverUiQuery([this](int id, glm::vec2) { return overUi.contains(id); });
    }
    FingerState Read(FingerInput& finger) {
        // A frame has to begin between two reads for the touch phases to move on, such as from
        // Down to Pressed.
        input.BeginFrame();
        return finger.GetFingerState(position, input);
    }

    hm::engine::Input input;
    std::set<int> overUi;
    // Starts at -1, so that the zero written when there is no touch can be told from an untouched
    // value.
    glm::vec3 position{-1.0f};
};

TEST_F(Finger, FollowsOneTouchThroughItsPhases) {
    // The argument is a place among the eligible touches, not a finger id: place 0 follows finger
    // 7 below.
    FingerInput finger(0);
    EXPECT_EQ(Read(finger), FingerState::None);
    EXPECT_EQ(position, glm::vec3(0.0f));

    input.PressFinger(7, {10, 20});
    EXPECT_EQ(Read(finger), FingerState::Down);
    EXPECT_EQ(position, glm::vec3(10, 20, 0));
    input.MoveFinger(7, {15, 25});
    EXPECT_EQ(Read(finger), FingerState::Pressed);
    EXPECT_EQ(position, glm::vec3(15, 25, 0));
    EXPECT_EQ(Read(finger), FingerState::Pressed) << "stationary";
    input.ReleaseFinger(7);
    EXPECT_EQ(Read(finger), FingerState::Up);
    EXPECT_FALSE(finger.FingerId());
    EXPECT_EQ(Read(finger), FingerState::None);
    EXPECT_EQ(position, glm::vec3(0.0f));
}

TEST_F(Finger, CancelledTouchStopsTheFollowing) {
    FingerInput finger(0);
    input.PressFinger(1, {1, 1});
    Read(finger);
    input.CancelFinger(1);
    // A cancelled touch ends without an Up, so a caller can't mistake it for a release.
    EXPECT_EQ(Read(finger), FingerState::None);
    EXPECT_FALSE(finger.FingerId());
}

TEST_F(Finger, TouchOverUiIsTakenUpOnlyOnceOffItAndThenAsPressed) {
    FingerInput finger(0);
    overUi.insert(3);
    input.PressFinger(3, {5, 5});
    EXPECT_EQ(Read(finger), FingerState::None);
    input.MoveFinger(3, {50, 50});
    EXPECT_EQ(Read(finger), FingerState::None) << "still over the UI";
    overUi.erase(3);
    // The touch is already under way when it becomes eligible, so no Down is reported for it.
    EXPECT_EQ(Read(finger), FingerState::Pressed);
    overUi.insert(3);
    EXPECT_EQ(Read(finger), FingerState::Pressed) << "a followed touch stays followed over the UI";
    EXPECT_EQ(finger.FingerId(), 3);
}

TEST_F(Finger, SecondEligibleTouchForTouchNumOne) {
    FingerInput second(1);
    input.PressFinger(4, {1, 0});
    input.PressFinger(9, {2, 0});
    // Fingers 4 and 9 take places 0 and 1, so the second one is followed.
    EXPECT_EQ(Read(second), FingerState::Down);
    EXPECT_EQ(second.FingerId(), 9);
    EXPECT_EQ(position, glm::vec3(2, 0, 0));
}

TEST_F(Finger, EarlierEligibleTouchTakesOverTheFollowing) {
    FingerInput finger(0);
    overUi.insert(2);
    input.PressFinger(2, {0, 0});
    input.PressFinger(5, {8, 8});
    EXPECT_EQ(Read(finger), FingerState::Down);
    EXPECT_EQ(finger.FingerId(), 5);
    overUi.erase(2);  // finger 2 comes first in the list and is now eligible as touch 0
    EXPECT_EQ(Read(finger), FingerState::Pressed);
    EXPECT_EQ(finger.FingerId(), 2);
    // This is where finger 2 was pressed, not the zero for no touch; finger 5 would have given 8,
    // 8.
    EXPECT_EQ(position, glm::vec3(0.0f));
}

}  // namespace
}  // namespace Velloran
