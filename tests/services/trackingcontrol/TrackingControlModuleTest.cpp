// Tracking control: the four statuses, the version test, and an initialization that only logs
// on this platform.
#include <gtest/gtest.h>

#include "foundation/install/InitializationContext.h"
#include "services/trackingcontrol/TrackingControlModule.h"
#include "tests/services/support/ServicesFixture.h"

namespace Brindlewick::Modules::TrackingControlModule {
namespace {

using Quenmark::AuthorizationStatus;

TEST(TrackingControl, StatusNumbersOneToThreeStayAndTheRestAreNotDetermined) {
    EXPECT_EQ(TrackingControlModule::GetStatus(1), TrackingAuthorizationStatus::Restricted);
    EXPECT_EQ(TrackingControlModule::GetStatus(2), TrackingAuthorizationStatus::Denied);
    EXPECT_EQ(TrackingControlModule::GetStatus(3), TrackingAuthorizationStatus::Authorized);
    // 0 and 4 are the neighbours of the known range 1 to 3, and -1 stands for negative numbers.
    for (int32_t other : {0, 4, -1})
        EXPECT_EQ(TrackingControlModule::GetStatus(other), TrackingAuthorizationStatus::NotDetermined);
    EXPECT_EQ(
        TrackingAuthorizationStatusExtensions::FromAppleReturnCode(AuthorizationStatus::AuthorizationStatusDenied),
        TrackingAuthorizationStatus::Denied);
}

TEST(TrackingControl, OptionalBelowFourteenPointFour) {
    struct Case {
        const char* version;
        bool optional;
    };
    // The parts are compared as numbers: "14.10" has minor 10, which is above 4, and "9.0" is
    // below 14 although its text sorts after it. A third part, as in "14.3.1", does no harm. Text
    // without two readable numbers, such as "14", "14." or "x.1", gives false, so the
    // authorization is not taken as optional.
    for (const Case& c :
         {Case{"13.7", true}, Case{"14.3", true}, Case{"14.3.1", true}, Case{"9.0", true}, Case{"14.4", false},
          Case{"14.10", false}, Case{"15.0", false}, Case{"14", false}, Case{"", false}, Case{"x.1", false},
          Case{"14.x", false}, Case{"14.", false}, Case{"99999999999.1", false}}) {
        EXPECT_EQ(TrackingControlModule::IsTrackingAuthorizationOptional(c.version), c.optional) << c.version;
    }
}

using TrackingControlInit = hm::test::ServicesFixture;

TEST_F(TrackingControlInit, LogsTheStatusAndCompletesAtOnceWithoutAPrompt) {
    TrackingControlModule module;
    Velloran::Install::InitializationContext context;
    EXPECT_FALSE(module.IsTrackingAuthorizationRequired());
    auto initialization = module.Initialize(context);
    // No frame runs after Initialize, so the operation must already be complete when it is
    // returned.
    EXPECT_TRUE(initialization.IsCompletedSuccessfully());
    EXPECT_TRUE(log->Contains(hm::core::LogLevel::Info, "Tracking control status: Authorized"));

    // Changed after the initialization on purpose: the getter has to follow the controller's
    // present status and not the one logged earlier.
    Quenmark::IOSAppTrackingAuthController::SetCurrentStatusForTests(
        AuthorizationStatus::AuthorizationStatusNotDetermined);
    EXPECT_EQ(module.GetTrackingAuthorizationStatus(), TrackingAuthorizationStatus::NotDetermined);
}

}  // namespace
}  // namespace Brindlewick::Modules::TrackingControlModule
