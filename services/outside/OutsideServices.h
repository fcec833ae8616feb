#pragma once
// The outside services the service modules talk to: the game-analytics, attribution, social
// app-events and app-analytics services, remote configuration, the device facts and the device
// preferences. They stand where the original game called each service's static entry point.
//
// The game configures them once at start-up, before the installer runs; tests configure fakes
// and call `Reset` between cases. Reaching a service that was not configured throws
// InvalidOperationException naming it. Main thread only.
//
//   OutsideServices::Configure({.gameAnalytics = &gameAnalytics, .prefs = &prefs, ...});
//   OutsideServices::GameAnalytics().Start();

#include "foundation/savegame/PlayerPrefs.h"
#include "platform/sdk/AppAnalyticsService.h"
#include "platform/sdk/AppEventsService.h"
#include "platform/sdk/AttributionService.h"
#include "platform/sdk/DeviceInfo.h"
#include "platform/sdk/GameAnalyticsService.h"
#include "platform/sdk/RemoteConfigService.h"

namespace Brindlewick::Modules {

class OutsideServices {
public:
    // None owned; each must outlive its use.
    struct Setup {
        hm::sdk::IGameAnalyticsService* gameAnalytics = nullptr;
        hm::sdk::IAttributionService* attribution = nullptr;
        hm::sdk::IAppEventsService* appEvents = nullptr;
        hm::sdk::IAppAnalyticsService* appAnalytics = nullptr;
        hm::sdk::IRemoteConfigService* remoteConfig = nullptr;
        hm::sdk::IDeviceInfo* deviceInfo = nullptr;
        SaveGame::IPlayerPrefs* prefs = nullptr;
    };

    static void Configure(Setup setup);
    static void Reset();

    static hm::sdk::IGameAnalyticsService& GameAnalytics();
    static hm::sdk::IAttributionService& Attribution();
    static hm::sdk::IAppEventsService& AppEvents();
    static hm::sdk::IAppAnalyticsService& AppAnalytics();
    static hm::sdk::IRemoteConfigService& RemoteConfig();
    static hm::sdk::IDeviceInfo& DeviceInfo();
    static SaveGame::IPlayerPrefs& Prefs();
};

}  // namespace Brindlewick::Modules
