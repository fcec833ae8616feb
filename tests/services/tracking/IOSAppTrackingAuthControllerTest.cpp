// The tracking-permission controller of this platform: always authorized, answered at once.
#include <gtest/gtest.h>

#include <vector>

#include "services/tracking/IOSAppTrackingAuthController.h"

namespace Quenmark {
namespace {

using Status = AuthorizationStatus;

class TrackingAuthController : public ::testing::Test {
protected:
    // The controller's state is static and shared by the tests of the program, so it is reset even
    // after a failed check.
    ~TrackingAuthController() override { IOSAppTrackingAuthController::ResetForTests(); }
};

TEST_F(TrackingAuthController, RequestsAreAnsweredDuringTheirOwnCall) {
    std::vector<Status> first, second;
    int changes = 0;
    IOSAppTrackingAuthController::StatusChanged().Subscribe([&changes](Status) { ++changes; });

    IOSAppTrackingAuthController::RequestTrackingAuthorization([&first](Status s) { first.push_back(s); });
    // Checked right after the call, with no wait between, so a late answer would fail here.
    EXPECT_EQ(first, std::vector<Status>{Status::AuthorizationStatusAuthorized});
    IOSAppTrackingAuthController::RequestTrackingAuthorization([&second](Status s) { second.push_back(s); });
    EXPECT_EQ(second, std::vector<Status>{Status::AuthorizationStatusAuthorized});
    // The second request must not answer the first callback again.
    EXPECT_EQ(first.size(), 1u);
    IOSAppTrackingAuthController::RequestTrackingAuthorization(nullptr);

    EXPECT_EQ(IOSAppTrackingAuthController::CurrentStatus(), Status::AuthorizationStatusAuthorized);
    // The status does not change by being asked for, so subscribers hear nothing.
    EXPECT_EQ(changes, 0);
}

TEST_F(TrackingAuthController, RequestFromInsideAnAnswerIsAnsweredToo) {
    int answers = 0;
    // The inner request is made while the outer answer is still running. Each adds one, giving 2;
    // a controller that refused requests during a callback would stop at 1.
    IOSAppTrackingAuthController::RequestTrackingAuthorization([&answers](Status) {
        ++answers;
        IOSAppTrackingAuthController::RequestTrackingAuthorization([&answers](Status) { ++answers; });
    });
    EXPECT_EQ(answers, 2);
}

}  // namespace
}  // namespace Quenmark
