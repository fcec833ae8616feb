// The social app-events module: the tracking flag from the consent status, the first-start
// event once per installation, re-activation after a pause, and a bounded wait for the service.
#include <gtest/gtest.h>

#include "foundation/install/InitializationContext.h"
#include "services/pennigan/PenniganEvents.h"
#include "services/pennigan/PenniganModule.h"
#include "services/trackingcontrol/TrackingControlModule.h"
#include "tests/services/support/ServicesFixture.h"

namespace Brindlewick::Modules::Pennigan {
namespace {

using hm::core::LogLevel;
using hm::sdk::AnswerMode;
using Quenmark::AuthorizationStatus;
using Strings = std::vector<std::string>;

// The module keeps a pointer to the tracking control, which is therefore declared first and
// destroyed last. AppEvents narrows the recorded calls to the app-events service, so the expected
// lists show that service's calls in order.
class PenniganModuleTest : public hm::test::ServicesFixture {
protected:
    hm::tasks::Task<> Initialize() { return module.Initialize(context); }
    Strings AppEvents() const { return Names(hm::sdk::kAppEventsService); }

    TrackingControlModule::TrackingControlModule trackingControl;
    PenniganModule module{&trackingControl};
    Velloran::Install::InitializationContext context;
};

TEST_F(PenniganModuleTest, FirstRunReportsFirstStartOnceAndTellsTheTrackingFlag) {
    auto initialization = Initialize();
    ASSERT_TRUE(RunUntil(initialization, 0.1));
    // The order matters: the app is activated before the first start is reported, and the tracking
    // flag follows once activation is over.
    EXPECT_EQ(AppEvents(), (Strings{"initialize", "activate_app", "FirstStart", "set_advertiser_tracking_enabled"}));
    // The stored mark is what keeps later runs from reporting the first start again.
    EXPECT_EQ(prefs.GetInt(PenniganEvents::kFirstStartReportedKey), 1);
    EXPECT_TRUE(log->Contains(LogLevel::Info, "Pennigan.Mobile.SetAdvertiserTrackingEnabled(True)"));
    EXPECT_TRUE(Quenmark::NovrelSettings::AdvertiserTrackingEnabled());
    EXPECT_EQ(transport.Records().back().args["enabled"], true);

    // The next run: the service is initialized again, the first start is not reported again.
    PenniganEvents::ResetForTests();
    // Empties the records so that the list below holds the second run only. The preferences are
    // left alone, so the mark from the first run still stands and FirstStart is missing from the
    // list.
    transport.Clear();
    auto nextRun = Initialize();
    ASSERT_TRUE(RunUntil(nextRun, 0.1));
    EXPECT_EQ(AppEvents(), (Strings{"activate_app", "set_advertiser_tracking_enabled"}));
}

TEST_F(PenniganModuleTest, TrackingIsAllowedOnlyWhenAuthorized) {
    for (auto status :
         {AuthorizationStatus::AuthorizationStatusDenied, AuthorizationStatus::AuthorizationStatusNotDetermined,
          AuthorizationStatus::AuthorizationStatusRestricted}) {
        Quenmark::IOSAppTrackingAuthController::SetCurrentStatusForTests(status);
        // Begins each round with the flag on, so that a false afterwards must have been set by
        // this initialization.
        Quenmark::NovrelSettings::SetAdvertiserTrackingEnabled(true);
        // Without this the message from the previous round would satisfy the check below.
        log.Sink().Clear();
        auto initialization = Initialize();
        ASSERT_TRUE(RunUntil(initialization, 0.1));
        EXPECT_TRUE(log->Contains(LogLevel::Info, "Pennigan.Mobile.SetAdvertiserTrackingEnabled(False)"));
        EXPECT_FALSE(Quenmark::NovrelSettings::AdvertiserTrackingEnabled());
        EXPECT_EQ(transport.Records().back().args["enabled"], false);
    }
}

TEST_F(PenniganModuleTest, ActivationIsOneTaskAndOneInstanceForTheRun) {
    // Holding the answer back keeps the first activation unfinished while the second is requested.
    transport.answerMode = AnswerMode::Held;
    auto first = PenniganEvents::ActivateAsync();
    PenniganEvents* instance = PenniganEvents::Instance();
    auto second = PenniganEvents::ActivateAsync();
    EXPECT_EQ(first, second);
    EXPECT_EQ(PenniganEvents::Instance(), instance);
    // The second request joined the pending one, so the service was asked to initialize only once.
    EXPECT_EQ(AppEvents(), Strings{"initialize"});
}

TEST_F(PenniganModuleTest, AnswerFromAnotherThreadIsHandledOnTheMainThread) {
    transport.answerMode = AnswerMode::OtherThread;
    auto initialization = Initialize();
    // After the join the answer has certainly arrived, yet its follow-up calls must wait for the
    // frame stepped below.
    transport.JoinThreads();
    EXPECT_EQ(AppEvents(), Strings{"initialize"}) << "nothing runs off the main thread";
    frames.Step();
    EXPECT_EQ(AppEvents(), (Strings{"initialize", "activate_app", "FirstStart", "set_advertiser_tracking_enabled"}));
    EXPECT_TRUE(initialization.IsCompletedSuccessfully());
}

TEST_F(PenniganModuleTest, ServiceThatNeverAnswersDoesNotHoldUpTheStartForEver) {
    transport.answerMode = AnswerMode::Held;
    auto initialization = Initialize();
    // With a limit of 10 seconds this runs to 9.5, where the start must still be waiting. The
    // further second allowed below is enough to cross the limit.
    frames.Run(PenniganModule::kActivationTimeoutSeconds - 0.5);
    EXPECT_FALSE(initialization.IsCompleted());
    ASSERT_TRUE(RunUntil(initialization, 1.0));
    EXPECT_TRUE(log->Contains(
        LogLevel::Warning, "[Pennigan] The app-events service did not initialize in 10 seconds; going on without it"));
    // The tracking flag is sent even after a timeout, while activation and the first start stay
    // out because the service has not answered.
    EXPECT_EQ(AppEvents(), (Strings{"initialize", "set_advertiser_tracking_enabled"}));

    // A late answer still activates the app and reports the first start.
    transport.DeliverHeld();
    frames.Step();
    EXPECT_EQ(AppEvents(), (Strings{"initialize", "set_advertiser_tracking_enabled", "activate_app", "FirstStart"}));
}

TEST_F(PenniganModuleTest, ReturningFromPauseActivatesTheAppAgain) {
    auto initialization = Initialize();
    ASSERT_TRUE(RunUntil(initialization, 0.1));
    transport.Clear();
    // Going into the pause reports nothing; only the return does, and it does so within the call,
    // with no frame needed. The first start is not repeated.
    module.OnApplicationPause(true);
    EXPECT_TRUE(AppEvents().empty());
    module.OnApplicationPause(false);
    EXPECT_EQ(AppEvents(), Strings{"activate_app"});
}

}  // namespace
}  // namespace Brindlewick::Modules::Pennigan
