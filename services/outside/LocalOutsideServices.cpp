#include "services/outside/LocalOutsideServices.h"

#include <exception>

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "services/kestavo/KestavoAuthentication.h"
#include "services/outside/OutsideServices.h"

namespace Brindlewick::Modules {
namespace {

std::unique_ptr<hm::sdk::AnalyticsRecorder> OpenRecorder(const std::filesystem::path& file, std::string& problem) {
    try {
        return std::make_unique<hm::sdk::AnalyticsRecorder>(file);
    } catch (const std::exception& e) {
        problem = e.what();
        hm::core::Log::Error("Analytics", problem + "; this run records no analytics");
        return nullptr;
    }
}

// The back end of the data folder; a damaged one does not keep the game from starting.
std::unique_ptr<hm::sdk::SqliteGameBackend> OpenBackend(const std::filesystem::path& file) {
    try {
        return std::make_unique<hm::sdk::SqliteGameBackend>(file);
    } catch (const std::exception& e) {
        hm::core::Log::Error("Kestavo", std::string(e.what()) + "; this run's back end is kept in memory");
        return std::make_unique<hm::sdk::SqliteGameBackend>(":memory:");
    }
}

}  // namespace

LocalOutsideServices::LocalOutsideServices(const Setup& setup)
    : recorder_(OpenRecorder(setup.dataDirectory / hm::sdk::kAnalyticsFileName, recordProblem_)),
      gameAnalytics_(Sink()),
      attribution_(Sink()),
      appEvents_(Sink()),
      appAnalytics_(Sink()),
      remoteConfig_(setup.dataDirectory / hm::sdk::kRemoteConfigOverrideFileName),
      deviceInfo_(setup.dataDirectory / hm::sdk::kDeviceIdFileName, setup.appVersion),
      backend_(OpenBackend(setup.dataDirectory / hm::sdk::kBackendFileName)) {
    if (setup.gamesService == nullptr) throw hm::core::ArgumentNullException("gamesService");
    OutsideServices::Configure({
        .gameAnalytics = &gameAnalytics_,
        .attribution = &attribution_,
        .appEvents = &appEvents_,
        .appAnalytics = &appAnalytics_,
        .analyticsRecord = recorder_.get(),
        .analyticsRecordProblem = recordProblem_,
        .remoteConfig = &remoteConfig_,
        .deviceInfo = &deviceInfo_,
        .prefs = setup.prefs,
        .resources = TextResourcesFromFolder(setup.assetsDirectory),
    });
    Kestavo::KestavoAuthentication::Configure({.gamesService = setup.gamesService,
                                               .backend = backend_.get(),
                                               .deviceInfo = &deviceInfo_,
                                               .platform = setup.platform});
}

LocalOutsideServices::~LocalOutsideServices() {
    Kestavo::KestavoAuthentication::ResetForTests();
    OutsideServices::Reset();
}

}  // namespace Brindlewick::Modules
