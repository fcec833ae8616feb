#include "services/outside/LocalOutsideServices.h"

#include "platform/core/Exceptions.h"
#include "services/kestavo/KestavoAuthentication.h"
#include "services/outside/OutsideServices.h"

namespace Brindlewick::Modules {

LocalOutsideServices::LocalOutsideServices(const Setup& setup)
    : recorder_(setup.dataDirectory / hm::sdk::kAnalyticsFileName),
      gameAnalytics_(recorder_),
      attribution_(recorder_),
      appEvents_(recorder_),
      appAnalytics_(recorder_),
      remoteConfig_(setup.dataDirectory / hm::sdk::kRemoteConfigOverrideFileName),
      deviceInfo_(setup.dataDirectory / hm::sdk::kDeviceIdFileName, setup.appVersion),
      backend_(setup.dataDirectory / hm::sdk::kBackendFileName) {
    if (setup.gamesService == nullptr) throw hm::core::ArgumentNullException("gamesService");
    OutsideServices::Configure({
        .gameAnalytics = &gameAnalytics_,
        .attribution = &attribution_,
        .appEvents = &appEvents_,
        .appAnalytics = &appAnalytics_,
        .analyticsRecord = &recorder_,
        .remoteConfig = &remoteConfig_,
        .deviceInfo = &deviceInfo_,
        .prefs = setup.prefs,
        .resources = TextResourcesFromFolder(setup.assetsDirectory),
    });
    Kestavo::KestavoAuthentication::Configure({.gamesService = setup.gamesService,
                                               .backend = &backend_,
                                               .deviceInfo = &deviceInfo_,
                                               .platform = setup.platform});
}

LocalOutsideServices::~LocalOutsideServices() {
    Kestavo::KestavoAuthentication::ResetForTests();
    OutsideServices::Reset();
}

}  // namespace Brindlewick::Modules
