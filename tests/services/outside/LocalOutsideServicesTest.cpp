// A local run's outside services: what the modules report lands in analytics.jsonl, and the
// override file changes remote values.
#include <gtest/gtest.h>

#include <fstream>

#include "foundation/install/InitializationContext.h"
#include "foundation/install/InstallContext.h"
#include "services/analytics/AnalyticsModule.h"
#include "services/analytics/events/AnalyticsLevelDoneEvent.h"
#include "services/analytics/record/AnalyticsRecordModule.h"
#include "platform/sdk/GamesService.h"
#include "services/brackwell/BrackwellModule.h"
#include "services/corvell/CorvellModule.h"
#include "services/kestavo/KestavoAuthentication.h"
#include "services/outside/LocalOutsideServices.h"
#include "services/outside/OutsideServices.h"
#include "services/tallowby/TallowbyModule.h"
#include "tests/services/support/Frames.h"
#include "tests/support/TempDir.h"

namespace Brindlewick::Modules {
namespace {

// The setup holds pointers to the preferences and the games service, not copies. Callers therefore
// declare both before the LocalOutsideServices object, which makes them outlive it. The data
// folder is where the tests place or look for the analytics, override and back-end files.
LocalOutsideServices::Setup SetupIn(const hm::test::TempDir& data, hm::engine::Preferences& prefs,
                                    hm::sdk::IGamesService& games) {
    return {.dataDirectory = data.Path(),
            .assetsDirectory = HM_ASSETS_DIR,
            .appVersion = "0.1.0",
            .prefs = &prefs,
            .gamesService = &games};
}

TEST(LocalOutsideServices, ReportsLandInTheAnalyticsFileAndOverridesInRemoteValues) {
    hm::core::ScopedLogCapture log;
    // Drives the frames that the remote configuration needs to finish its initialization further
    // down.
    hm::test::Frames frames;
    hm::test::TempDir data;
    { std::ofstream(data / hm::sdk::kRemoteConfigOverrideFileName) << R"({"MinRequiredVersion": "0.3.0"})"; }
    hm::engine::Preferences prefs(hm::engine::Preferences::kInMemory);
    hm::sdk::FakeGamesService games;
    // The override file is complete on disk by now, ahead of both the services and the module that
    // initializes the remote values.
    LocalOutsideServices services(SetupIn(data, prefs, games));

    Velloran::Install::InstallContext install;
    Velloran::Install::InitializationContext init;
    // Declared before the modules that are given its address, so it is destroyed after them.
    Analytics::AnalyticsModule analytics;
    TrackingControlModule::TrackingControlModule tracking;
    Tallowby::TallowbyModule tallowby({.analyticsModule = &analytics});
    Corvell::CorvellModule corvell(&tracking, &analytics);
    Brackwell::BrackwellModule brackwell;
    analytics.Install(install);
    tallowby.Install(install);
    corvell.Install(install);
    auto configured = brackwell.Initialize(init);
    // Ten frames at most: a configuration that never completes fails the next assertion instead of
    // looping for ever.
    for (int frame = 0; frame < 10 && !configured.IsCompleted(); ++frame) frames.Step();
    ASSERT_TRUE(configured.IsCompletedSuccessfully());

    analytics.Analytics().Send(BWK::Hollowmere::ECS::Code::Analytics::AnalyticsLevelDoneEvent(
                                   {.locationName = "Farm", .locationNum = 3, .humansDied = 9}),
                               Analytics::AnalyticsEventImportance::Default);

    // The file is read while the services are still alive, so each report has to be readable
    // without waiting for a shutdown to write it out.
    const hm::sdk::AnalyticsLog recorded = hm::sdk::ReadAnalyticsLog(data / hm::sdk::kAnalyticsFileName);
    EXPECT_TRUE(recorded.problems.empty());
    // A single Send gives two records, one for each service that receives the event.
    ASSERT_EQ(recorded.records.size(), 2u);
    // The location name "Farm" becomes the level and the 9 deaths become the score. The location
    // number is absent here but forms the name of the second record, where 3 gives lvl_reach_3.
    EXPECT_EQ(
        hm::sdk::ToJsonLine(recorded.records[0]),
        R"({"service":"game-analytics","name":"progression","args":{"status":"complete","world":"Location","level":"Farm","score":9}})");
    EXPECT_EQ(hm::sdk::ToJsonLine(recorded.records[1]), R"({"service":"attribution","name":"lvl_reach_3","args":{}})");
    // This value comes from the override file written at the start, whereas the version on the
    // next line comes straight from the setup.
    EXPECT_EQ(OutsideServices::RemoteConfig().GetValue("MinRequiredVersion"), "0.3.0");
    EXPECT_EQ(OutsideServices::DeviceInfo().AppVersion(), "0.1.0");
}

// The hub's record adapter and the services all write to the one file; when it cannot be opened
// that is said once, and every report afterwards goes nowhere without another word.
TEST(LocalOutsideServices, AnAnalyticsFileThatCannotBeOpenedIsReportedOnceAndTheRunGoesOnWithoutIt) {
    // Started before the services are built, so an error logged during their construction is
    // counted as well.
    hm::core::ScopedLogCapture log;
    hm::test::TempDir data;
    // A directory that already has the analytics file's name makes opening it fail, and the
    // system's reason, "Is a directory", ends up in the reported problem.
    std::filesystem::create_directories(data / hm::sdk::kAnalyticsFileName);
    hm::engine::Preferences prefs(hm::engine::Preferences::kInMemory);
    hm::sdk::FakeGamesService games;
    LocalOutsideServices services(SetupIn(data, prefs, games));
    // Construction succeeds all the same; the missing recorder and the stored problem text are how
    // the failure shows.
    EXPECT_EQ(services.Recorder(), nullptr);
    EXPECT_NE(OutsideServices::AnalyticsRecordProblem().find("Is a directory"), std::string::npos);

    Velloran::Install::InstallContext install;
    Analytics::AnalyticsModule analytics;
    // The record module and the module below both report through the same hub, so each of them
    // could meet the failed file and log it again.
    Analytics::Record::AnalyticsRecordModule record(&analytics);
    Tallowby::TallowbyModule tallowby({.analyticsModule = &analytics});
    analytics.Install(install);
    record.Install(install);
    tallowby.Install(install);
    // Sends several reports so that an error logged per event would show up in the count below.
    for (int i = 0; i < 3; ++i)
        analytics.Analytics().Send(BWK::Hollowmere::ECS::Code::Analytics::AnalyticsLevelDoneEvent(
                                       {.locationName = "Farm", .locationNum = 3, .humansDied = i}),
                                   Analytics::AnalyticsEventImportance::Default);

    // One error covers the construction, three installations and three events together.
    EXPECT_EQ(log->Count(hm::core::LogLevel::Error), 1u);
    EXPECT_TRUE(log->Contains(hm::core::LogLevel::Error, "[Analytics] Cannot open " +
                                                             (data / hm::sdk::kAnalyticsFileName).string() +
                                                             " for analytics: Is a directory; this run records no analytics"));
    // The failed opening must not delete or replace what it found under that name.
    EXPECT_TRUE(std::filesystem::is_directory(data / hm::sdk::kAnalyticsFileName)) << "left as it was";
}

// The back-end login of the start-up goes through these services; a back-end database that
// cannot be opened is said once, and the login still answers from a back end kept in memory.
TEST(LocalOutsideServices, TheLoginReachesTheLocalBackEndEvenWhenItsDatabaseIsDamaged) {
    // Each round gets its own log, folder, preferences and services, so the error count of one
    // cannot affect the other. The trace names the round in a failure message.
    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "damaged" : "fine");
        hm::core::ScopedLogCapture log;
        hm::test::TempDir data;
        // The temporary stream is destroyed at the end of the statement, which writes the text out
        // before the services are built on that folder.
        if (damaged) std::ofstream(data / hm::sdk::kBackendFileName) << "not a database";
        hm::engine::Preferences prefs(hm::engine::Preferences::kInMemory);
        hm::sdk::FakeGamesService games;
        // Set before the services are built, so the social login finds a games account that is
        // already authenticated.
        games.authenticated = true;
        LocalOutsideServices services(SetupIn(data, prefs, games));
        std::string playerId;
        // The signal is static and outlives this round, while the handler writes to a local
        // string. It is therefore unsubscribed again before that string goes out of scope.
        const hm::core::SignalToken token = Kestavo::KestavoAuthentication::OnLoginSuccess.Subscribe(
            [&](const hm::sdk::LoginResult& result) { playerId = result.playerId; });
        // No frames are stepped in this test, so the login has to answer before this call returns.
        Kestavo::KestavoAuthentication::PerformSocialLogin(true, {});
        Kestavo::KestavoAuthentication::OnLoginSuccess.Unsubscribe(token);
        EXPECT_FALSE(playerId.empty());
        // The login must succeed in both rounds; only the damaged database adds its single error.
        EXPECT_EQ(log->Count(hm::core::LogLevel::Error), damaged ? 1u : 0u);
    }
}

}  // namespace
}  // namespace Brindlewick::Modules
