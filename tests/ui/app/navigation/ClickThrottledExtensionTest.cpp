/*
 * Clicks a throttled button under simulated frames. A click runs the action and turns the button
 * off, and a wait on the task scheduler turns it on again once the interval has passed in game
 * time. Tests hold the returned throttle for as long as they need it, because destroying it
 * unbinds the click and ends the wait.
 */
#include "ui/app/navigation/ClickThrottledExtension.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/tasks/FrameTime.h"
#include "platform/tasks/Scheduler.h"
#include "platform/ui/views/ViewInstance.h"

namespace BWK::Hollowmere::UI::Code {
namespace {

constexpr float kFrame = 1.0f / 60.0f;  // seconds

class ClickThrottledTest : public ::testing::Test {
protected:
    ~ClickThrottledTest() override { hm::tasks::Scheduler::ResetForTests(); }

    void Run(double seconds, float timeScale = 1) {
        // The small tolerance stops rounding in the sum from adding a frame: 0.5 s gives 30 steps.
        // A time scale of 0 makes the game delta zero while the unscaled one still advances.
        for (double t = 0; t < seconds - 1e-6; t += kFrame) {
            frame.deltaTime = kFrame * timeScale;
            frame.unscaledDeltaTime = kFrame;
            frame.frameCount += 1;
            hm::tasks::Scheduler::Update(frame);
        }
    }
    // The throttle takes a factory that returns the action, hence the function within a function.
    std::function<std::function<void()>()> Counting() {
        return [this] { return [this] { ++runs; }; };
    }

    hm::ui::ViewInstance view{hm::ui::ViewTemplate::Parse("PlayButton", R"({"root": {"type": "button", "name": "play"}})")};
    // A reference into the view, which is therefore declared first.
    hm::ui::ViewNode& button = view.Root();
    hm::tasks::FrameTime frame;
    int runs = 0;
};

TEST_F(ClickThrottledTest, ASecondClickWithinTheIntervalDoesNothing) {
    const ClickThrottle throttle = ClickThrottledExtension::ClickThrottled(&button, Counting(), 0.5f);
    ASSERT_TRUE(button.Click());
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(button.Interactable());
    // 18 frames make 0.3 s, short of the 0.5 s interval; the 15 frames of the later run bring it
    // to 0.55 s.
    Run(0.3);
    EXPECT_FALSE(button.Click());
    EXPECT_EQ(runs, 1);
    Run(0.25);
    EXPECT_TRUE(button.Interactable());
    ASSERT_TRUE(button.Click());
    EXPECT_EQ(runs, 2);
}

// An advert holds game time still, and the button with it.
TEST_F(ClickThrottledTest, TheIntervalIsGameTimeSoAStoppedClockHoldsTheButton) {
    const ClickThrottle throttle = ClickThrottledExtension::ClickThrottled(&button, Counting(), 0.5f);
    button.Click();
    Run(5.0, 0.0f);
    EXPECT_FALSE(button.Interactable());
    Run(0.5);
    EXPECT_TRUE(button.Interactable());
}

TEST_F(ClickThrottledTest, AButtonThatWasNotInteractableStaysSo) {
    const ClickThrottle throttle = ClickThrottledExtension::ClickThrottled(&button, Counting(), 0.5f);
    button.SetInteractable(false);
    // Click refuses a button that is off, so the event is invoked directly to reach the throttle.
    // The wait must then restore the earlier state, which was off.
    button.OnClick().Invoke();  // a click from code, as the throttle may see one
    EXPECT_EQ(runs, 1);
    Run(1.0);
    EXPECT_FALSE(button.Interactable());
}

TEST_F(ClickThrottledTest, AFailingActionIsLoggedAndTheButtonComesBack) {
    hm::core::ScopedLogCapture log;
    const ClickThrottle throttle = ClickThrottledExtension::ClickThrottled(
        &button, [] { return [] { throw hm::core::InvalidOperationException("Level is not loaded"); }; }, 0.5f);
    button.Click();
    EXPECT_TRUE(log->Contains(hm::core::LogLevel::Error, "Level is not loaded"));
    Run(0.5);
    EXPECT_TRUE(button.Interactable());
}

// The throttle goes with its view; a wait still running then leaves the button alone.
TEST_F(ClickThrottledTest, DroppingTheThrottleUnbindsItAndEndsItsWait) {
    // Held by pointer so that the test can end it in the middle of the wait.
    auto throttle = std::make_unique<ClickThrottle>(ClickThrottledExtension::ClickThrottled(&button, Counting(), 0.5f));
    button.Click();
    throttle.reset();
    Run(1.0);
    // Nothing turns the button on any more, so the test does it to show that a click no longer
    // reaches the action.
    EXPECT_FALSE(button.Interactable());
    button.SetInteractable(true);
    button.Click();
    EXPECT_EQ(runs, 1);
}

TEST_F(ClickThrottledTest, AMissingButtonOrFactoryIsRefusedByName) {
    try {
        (void)ClickThrottledExtension::ClickThrottled(nullptr, Counting(), 0.5f);
        FAIL();
    } catch (const hm::core::ArgumentNullException& error) {
        EXPECT_STREQ(error.what(), "button");
    }
    try {
        (void)ClickThrottledExtension::ClickThrottled(&button, nullptr, 0.5f);
        FAIL();
    } catch (const hm::core::ArgumentNullException& error) {
        EXPECT_STREQ(error.what(), "call");
    }
}

}  // namespace
}  // namespace BWK::Hollowmere::UI::Code
