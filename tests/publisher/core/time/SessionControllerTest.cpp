/*
 * Checks when a session continues and when a new one begins, by changing the focus, moving a test
 * clock and reading the events a fake tracker received. An absence of up to 180000 ms continues
 * the session; a longer or negative one gives a new id and raises the session count. The setup
 * makes the tracker ready and completes the kit's start before it gets the controller and runs the
 * frame in which that starts.
 */
#include "publisher/core/time/SessionController.h"

#include <gtest/gtest.h>

#include "publisher/core/device/DeviceInfo.h"
#include "publisher/core/native/SceneBehaviourExtension.h"
#include "publisher/core/properties/Properties.h"
#include "tests/publisher/FakeTracker.h"
#include "tests/publisher/PublisherWebFixture.h"

namespace Quenmark {
namespace {

class SessionControllerTest : public test::PublisherWebFixture {
protected:
    void SetUp() override {
        tracker->BecomeReady();
        Start();
        SDK::CompleteStarted();
        controller = &SceneBehaviourExtension::GetSceneBehaviour<SessionController>();
        Frame();  // its start
    }

    // The clock takes seconds, so 180001 ms advances it by 180.001. It moves between losing and
    // regaining focus, which makes the argument the length of the absence; a negative one turns
    // the clock back.
    void Away(double milliseconds) {
        engine->GetApplication().SetFocused(false);
        clock.Advance(milliseconds / 1000.0);
        engine->GetApplication().SetFocused(true);
    }

    // Created with the fixture object, so it exists before SetUp starts the kit.
    std::shared_ptr<test::FakeTracker> tracker = BaseTracker::Create<test::FakeTracker>();
    SessionController* controller = nullptr;
};

TEST_F(SessionControllerTest, ASessionStartsWithTheAppWithA32HexId) {
    EXPECT_EQ(tracker->Names(), (std::vector<std::string>{"session_start"}));
    EXPECT_EQ(tracker->events[0].data["install_id"], DeviceInfo::InstallId());
    const std::string& id = controller->SessionId();
    ASSERT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
    EXPECT_EQ(SDK::Properties().UserTotalSessions(), 1);
    EXPECT_EQ(controller->GetSceneObject().Name(), "SessionController");

    engine->GetApplication().SetFocused(false);
    engine->GetApplication().SetFocused(true);  // at once: the same session
    EXPECT_EQ(tracker->Names(), (std::vector<std::string>{"session_start", "focus_out", "focus_in"}));
}

TEST_F(SessionControllerTest, ThreeMinutesAwayContinueTheSessionAndOneMillisecondMoreStartsANewOne) {
    const std::string first = controller->SessionId();
    Away(180000);
    EXPECT_EQ(tracker->Names().back(), "focus_in");
    EXPECT_EQ(controller->SessionId(), first);

    Away(180001);
    // A late return sends session_start in place of focus_in, not in addition to it.
    EXPECT_EQ(tracker->Names(),
              (std::vector<std::string>{"session_start", "focus_out", "focus_in", "focus_out", "session_start"}));
    EXPECT_NE(controller->SessionId(), first);
    EXPECT_EQ(SDK::Properties().UserTotalSessions(), 2);

    // A clock that went back counts as a long absence.
    Away(-1000);
    // By value -1000 ms lies below the limit, so a bare comparison with 180000 would take it for a
    // short absence.
    EXPECT_EQ(tracker->Names().back(), "session_start");
    EXPECT_EQ(SDK::Properties().UserTotalSessions(), 3);
}

TEST_F(SessionControllerTest, TheFirstFocusGainAfterLaunchSendsNothing) {
    // Called directly, with no focus loss before it: there is no absence to measure, so neither
    // focus_in nor a second session_start may follow.
    controller->OnApplicationFocus(true);
    EXPECT_EQ(tracker->Names(), (std::vector<std::string>{"session_start"}));
}

}  // namespace
}  // namespace Quenmark
