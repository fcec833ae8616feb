#pragma once
// The service modules' tests: every outside service as a stand-in over one fake transport (or a
// scriptable fake), device preferences in memory, the real assets folder for text resources,
// frames stepped on a manual clock, and the log captured. Everything static is reset afterwards.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/globals/GlobalsUpdater.h"
#include "foundation/install/MainInstaller.h"
#include "foundation/install/MainInstallerPreload.h"
#include "foundation/install/ModuleRegistry.h"
#include "platform/core/Log.h"
#include "platform/engine/prefs/Preferences.h"
#include "platform/reactive/Runtime.h"
#include "platform/sdk/AppAnalyticsService.h"
#include "platform/sdk/AppEventsService.h"
#include "platform/sdk/AttributionService.h"
#include "platform/sdk/DeviceInfo.h"
#include "platform/sdk/FakeAnalyticsTransport.h"
#include "platform/sdk/GameAnalyticsService.h"
#include "platform/sdk/RemoteConfigService.h"
#include "platform/tasks/Scheduler.h"
#include "services/outside/OutsideServices.h"
#include "services/pennigan/PenniganEvents.h"
#include "services/tracking/IOSAppTrackingAuthController.h"
#include "services/tracking/NovrelSettings.h"
#include "tests/services/support/Frames.h"

namespace hm::test {

class ServicesFixture : public ::testing::Test {
protected:
    ServicesFixture() { Configure(); }
    ~ServicesFixture() override {
        hm::tasks::Scheduler::ResetForTests();  // first: no coroutine may outlive the installer
        Velloran::Install::MainInstaller::ResetForTests();
        Velloran::Install::MainInstallerPreload::ResetForTests();
        Velloran::Install::ModuleRegistry::ResetForTests();
        Brindlewick::Modules::Pennigan::PenniganEvents::ResetForTests();
        Quenmark::IOSAppTrackingAuthController::ResetForTests();
        Quenmark::NovrelSettings::ResetForTests();
        Brindlewick::Modules::OutsideServices::Reset();
        Skerrow::Globals::GlobalsUpdater::Reset();
        hm::reactive::ResetForTests();
    }

    // The game-analytics service with these remote values (a new service, not started).
    void RemoteValues(std::map<std::string, std::string> values) {
        gameAnalytics = std::make_unique<hm::sdk::GameAnalyticsService>(transport, std::move(values));
        Configure();
    }

    std::vector<std::string> Names(std::string_view service) const { return transport.Names(service); }

    // Frames until `task` completes, at most `seconds` of real time; true when it did.
    template <class T>
    bool RunUntil(const hm::tasks::Task<T>& task, double seconds = 30) {
        const double end = frames.Seconds() + seconds;
        while (!task.IsCompleted() && frames.Seconds() < end) frames.Step();
        return task.IsCompleted();
    }

    hm::core::ScopedLogCapture log;
    Frames frames;
    hm::engine::Preferences prefs{hm::engine::Preferences::kInMemory};
    hm::sdk::FakeAnalyticsTransport transport;
    std::unique_ptr<hm::sdk::GameAnalyticsService> gameAnalytics =
        std::make_unique<hm::sdk::GameAnalyticsService>(transport);
    hm::sdk::AttributionService attribution{transport};
    hm::sdk::AppEventsService appEvents{transport};
    hm::sdk::AppAnalyticsService appAnalytics{transport};
    hm::sdk::FakeRemoteConfigService remoteConfig;
    hm::sdk::FakeDeviceInfo device;

private:
    void Configure() {
        Brindlewick::Modules::OutsideServices::Configure({
            .gameAnalytics = gameAnalytics.get(),
            .attribution = &attribution,
            .appEvents = &appEvents,
            .appAnalytics = &appAnalytics,
            .remoteConfig = &remoteConfig,
            .deviceInfo = &device,
            .prefs = &prefs,
            .resources = Brindlewick::Modules::TextResourcesFromFolder(HM_ASSETS_DIR),
        });
    }
};

}  // namespace hm::test
