#pragma once
// The outside services of a desktop or headless run: the local stand-ins, all recording into
// "analytics.jsonl" in the data folder (one JSON object per call: service, name, arguments), so a
// developer can read what the game reported; the hub's own events go there too (the analytics
// record, AnalyticsRecordAdapter). Remote configuration answers from the defaults
// plus the optional "remote_config_override.json" there; the game-analytics service has no
// remote values of its own. Text resources come from the assets folder. The back-end login
// (KestavoAuthentication) talks to the local game back end, "backend.sqlite" in the data folder,
// through the given games service.
//
//   LocalOutsideServices services({.dataDirectory = dataDir, .assetsDirectory = HM_ASSETS_DIR,
//                                  .appVersion = HM_VERSION, .prefs = &engine.Prefs(),
//                                  .gamesService = &gamesService});
//   // ... the installer runs; OutsideServices::... reach these until `services` goes away.
//
// Construction configures OutsideServices and KestavoAuthentication, and destruction resets
// them; one at a time. Throws ArgumentNullException without a games service. An analytics
// file that cannot be opened (a folder, no room, no right to write) is logged once: the run then
// records no analytics, the hub goes on without its record adapter and the services without a
// file (OutsideServices::AnalyticsRecordProblem says why). A back-end database that cannot be
// opened is logged too: the run's back end is then kept in memory, so the login still answers.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/prefs/Preferences.h"
#include "platform/sdk/AnalyticsRecorder.h"
#include "platform/sdk/AppAnalyticsService.h"
#include "platform/sdk/AppEventsService.h"
#include "platform/sdk/AttributionService.h"
#include "platform/sdk/DeviceInfo.h"
#include "platform/sdk/GameAnalyticsService.h"
#include "platform/sdk/GamesService.h"
#include "platform/sdk/RemoteConfigService.h"
#include "platform/sdk/SqliteGameBackend.h"

namespace Brindlewick::Modules {

class LocalOutsideServices {
public:
    struct Setup {
        std::filesystem::path dataDirectory{};
        std::filesystem::path assetsDirectory{};
        std::string appVersion{};
        hm::engine::Preferences* prefs = nullptr;         // not owned
        hm::sdk::IGamesService* gamesService = nullptr;  // not owned; signed in by the saved game
        std::string platform = "Linux";                  // the application's platform name
    };

    explicit LocalOutsideServices(const Setup& setup);
    ~LocalOutsideServices();
    LocalOutsideServices(const LocalOutsideServices&) = delete;
    LocalOutsideServices& operator=(const LocalOutsideServices&) = delete;

    // Null when the analytics file could not be opened.
    hm::sdk::AnalyticsRecorder* Recorder() { return recorder_.get(); }

private:
    hm::sdk::IAnalyticsTransport& Sink() {
        if (recorder_) return *recorder_;
        return discard_;
    }

    std::string recordProblem_;  // why the analytics file is not written; empty when it is
    std::unique_ptr<hm::sdk::AnalyticsRecorder> recorder_;
    hm::sdk::DiscardAnalyticsTransport discard_;
    hm::sdk::GameAnalyticsService gameAnalytics_;
    hm::sdk::AttributionService attribution_;
    hm::sdk::AppEventsService appEvents_;
    hm::sdk::AppAnalyticsService appAnalytics_;
    hm::sdk::LocalRemoteConfigService remoteConfig_;
    hm::sdk::DesktopDeviceInfo deviceInfo_;
    std::unique_ptr<hm::sdk::SqliteGameBackend> backend_;
};

}  // namespace Brindlewick::Modules
