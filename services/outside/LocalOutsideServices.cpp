#include "services/outside/LocalOutsideServices.h"

#include <exception>

#include "platform/core/Log.h"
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

}  // namespace

LocalOutsideServices::LocalOutsideServices(const Setup& setup)
    : recorder_(OpenRecorder(setup.dataDirectory / hm::sdk::kAnalyticsFileName, recordProblem_)),
      gameAnalytics_(Sink()),
      attribution_(Sink()),
      appEvents_(Sink()),
      appAnalytics_(Sink()),
      remoteConfig_(setup.dataDirectory / hm::sdk::kRemoteConfigOverrideFileName),
      deviceInfo_(setup.dataDirectory / hm::sdk::kDeviceIdFileName, setup.appVersion) {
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
}

LocalOutsideServices::~LocalOutsideServices() { OutsideServices::Reset(); }

}  // namespace Brindlewick::Modules
