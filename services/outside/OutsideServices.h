#pragma once
// The outside services the service modules talk to: the game-analytics, attribution, social
// app-events and app-analytics services, the record of the hub's own events, remote
// configuration, the device facts, the device preferences, and the game's text resources (assets
// read by name). They stand where the original game called each
// service's static entry point.
//
// The game configures them once at start-up, before the installer runs; tests configure fakes
// and call `Reset` between cases. Reaching a service that was not configured throws
// InvalidOperationException naming it. Main thread only.
//
//   OutsideServices::Configure({.gameAnalytics = &gameAnalytics, .prefs = &prefs, ...});
//   OutsideServices::GameAnalytics().Start();

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/engine/prefs/Preferences.h"
#include "platform/sdk/AnalyticsTransport.h"
#include "platform/sdk/AppAnalyticsService.h"
#include "platform/sdk/AppEventsService.h"
#include "platform/sdk/AttributionService.h"
#include "platform/sdk/DeviceInfo.h"
#include "platform/sdk/GameAnalyticsService.h"
#include "platform/sdk/RemoteConfigService.h"

namespace Brindlewick::Modules {

// The text of a resource by name; nullopt when there is none.
using TextResources = std::function<std::optional<std::string>(const std::string& name)>;

// Reads <root>/<name>.json.
TextResources TextResourcesFromFolder(std::filesystem::path root);

class OutsideServices {
public:
    // None owned; each must outlive its use.
    struct Setup {
        hm::sdk::IGameAnalyticsService* gameAnalytics = nullptr;
        hm::sdk::IAttributionService* attribution = nullptr;
        hm::sdk::IAppEventsService* appEvents = nullptr;
        hm::sdk::IAppAnalyticsService* appAnalytics = nullptr;
        hm::sdk::IAnalyticsTransport* analyticsRecord = nullptr;  // every event of the hub
        // Why there is no analytics record in this run (already logged where it failed).
        std::string analyticsRecordProblem{};
        hm::sdk::IRemoteConfigService* remoteConfig = nullptr;
        hm::sdk::IDeviceInfo* deviceInfo = nullptr;
        hm::engine::Preferences* prefs = nullptr;  // the engine's, in the game
        TextResources resources{};
    };

    static void Configure(Setup setup);
    static void Reset();

    static hm::sdk::IGameAnalyticsService& GameAnalytics();
    static hm::sdk::IAttributionService& Attribution();
    static hm::sdk::IAppEventsService& AppEvents();
    static hm::sdk::IAppAnalyticsService& AppAnalytics();
    static hm::sdk::IAnalyticsTransport& AnalyticsRecord();
    // Empty unless the run goes without an analytics record on purpose; then the reason.
    static const std::string& AnalyticsRecordProblem();
    static hm::sdk::IRemoteConfigService& RemoteConfig();
    static hm::sdk::IDeviceInfo& DeviceInfo();
    static hm::engine::Preferences& Prefs();
    // Throws InvalidOperationException naming the resource when there is none.
    static std::string LoadTextResource(const std::string& name);
};

}  // namespace Brindlewick::Modules
