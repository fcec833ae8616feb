// A local run's outside services: what the modules report lands in analytics.jsonl, and the
// override file changes remote values.
#include <gtest/gtest.h>

#include <fstream>

#include "foundation/install/InitializationContext.h"
#include "foundation/install/InstallContext.h"
#include "services/analytics/AnalyticsModule.h"
#include "services/analytics/events/AnalyticsLevelDoneEvent.h"
#include "services/analytics/record/AnalyticsRecordModule.h"
#include "services/brackwell/BrackwellModule.h"
#include "services/corvell/CorvellModule.h"
#include "services/outside/LocalOutsideServices.h"
#include "services/outside/OutsideServices.h"
#include "services/tallowby/TallowbyModule.h"
#include "tests/services/support/Frames.h"
#include "tests/support/TempDir.h"

namespace Brindlewick::Modules {
namespace {

TEST(LocalOutsideServices, ReportsLandInTheAnalyticsFileAndOverridesInRemoteValues) {
    hm::core::ScopedLogCapture log;
    hm::test::Frames frames;
    hm::test::TempDir data;
    { std::ofstream(data / hm::sdk::kRemoteConfigOverrideFileName) << R"({"MinRequiredVersion": "0.3.0"})"; }
    hm::engine::Preferences prefs(hm::engine::Preferences::kInMemory);
    LocalOutsideServices services(
        {.dataDirectory = data.Path(), .assetsDirectory = HM_ASSETS_DIR, .appVersion = "0.1.0", .prefs = &prefs});

    Velloran::Install::InstallContext install;
    Velloran::Install::InitializationContext init;
    Analytics::AnalyticsModule analytics;
    TrackingControlModule::TrackingControlModule tracking;
    Tallowby::TallowbyModule tallowby({.analyticsModule = &analytics});
    Corvell::CorvellModule corvell(&tracking, &analytics);
    Brackwell::BrackwellModule brackwell;
    analytics.Install(install);
    tallowby.Install(install);
    corvell.Install(install);
    auto configured = brackwell.Initialize(init);
    for (int frame = 0; frame < 10 && !configured.IsCompleted(); ++frame) frames.Step();
    ASSERT_TRUE(configured.IsCompletedSuccessfully());

    analytics.Analytics().Send(BWK::Hollowmere::ECS::Code::Analytics::AnalyticsLevelDoneEvent(
                                   {.locationName = "Farm", .locationNum = 3, .humansDied = 9}),
                               Analytics::AnalyticsEventImportance::Default);

    const hm::sdk::AnalyticsLog recorded = hm::sdk::ReadAnalyticsLog(data / hm::sdk::kAnalyticsFileName);
    EXPECT_TRUE(recorded.problems.empty());
    ASSERT_EQ(recorded.records.size(), 2u);
    EXPECT_EQ(
        hm::sdk::ToJsonLine(recorded.records[0]),
        R"({"service":"game-analytics","name":"progression","args":{"status":"complete","world":"Location","level":"Farm","score":9}})");
    EXPECT_EQ(hm::sdk::ToJsonLine(recorded.records[1]), R"({"service":"attribution","name":"lvl_reach_3","args":{}})");
    EXPECT_EQ(OutsideServices::RemoteConfig().GetValue("MinRequiredVersion"), "0.3.0");
    EXPECT_EQ(OutsideServices::DeviceInfo().AppVersion(), "0.1.0");
}

// The hub's record adapter and the services all write to the one file; when it cannot be opened
// that is said once, and every report afterwards goes nowhere without another word.
TEST(LocalOutsideServices, AnAnalyticsFileThatCannotBeOpenedIsReportedOnceAndTheRunGoesOnWithoutIt) {
    hm::core::ScopedLogCapture log;
    hm::test::TempDir data;
    std::filesystem::create_directories(data / hm::sdk::kAnalyticsFileName);
    hm::engine::Preferences prefs(hm::engine::Preferences::kInMemory);
    LocalOutsideServices services(
        {.dataDirectory = data.Path(), .assetsDirectory = HM_ASSETS_DIR, .appVersion = "0.1.0", .prefs = &prefs});
    EXPECT_EQ(services.Recorder(), nullptr);
    EXPECT_NE(OutsideServices::AnalyticsRecordProblem().find("Is a directory"), std::string::npos);

    Velloran::Install::InstallContext install;
    Analytics::AnalyticsModule analytics;
    Analytics::Record::AnalyticsRecordModule record(&analytics);
    Tallowby::TallowbyModule tallowby({.analyticsModule = &analytics});
    analytics.Install(install);
    record.Install(install);
    tallowby.Install(install);
    for (int i = 0; i < 3; ++i)
        analytics.Analytics().Send(BWK::Hollowmere::ECS::Code::Analytics::AnalyticsLevelDoneEvent(
                                       {.locationName = "Farm", .locationNum = 3, .humansDied = i}),
                                   Analytics::AnalyticsEventImportance::Default);

    EXPECT_EQ(log->Count(hm::core::LogLevel::Error), 1u);
    EXPECT_TRUE(log->Contains(hm::core::LogLevel::Error, "[Analytics] Cannot open " +
                                                             (data / hm::sdk::kAnalyticsFileName).string() +
                                                             " for analytics: Is a directory; this run records no analytics"));
    EXPECT_TRUE(std::filesystem::is_directory(data / hm::sdk::kAnalyticsFileName)) << "left as it was";
}

}  // namespace
}  // namespace Brindlewick::Modules
