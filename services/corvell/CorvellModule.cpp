#include "services/corvell/CorvellModule.h"

#include <memory>

#include "foundation/install/ScriptableReader.h"
#include "services/corvell/CorvellAnalyticsAdapter.h"
#include "services/outside/OutsideServices.h"

namespace Brindlewick::Modules::Corvell {

CorvellModule::CorvellModule(TrackingControlModule::TrackingControlModule* trackingControlModule,
                             Analytics::AnalyticsModule* analyticsModule)
    : trackingControlModule_(trackingControlModule),
      analyticsModule_(analyticsModule),
      dependencies_{trackingControlModule, analyticsModule} {}

void CorvellModule::Install(Velloran::Install::InstallContext&) {
    analyticsModule_->Analytics().RegisterAdapter(
        std::make_shared<CorvellAnalyticsAdapter>(OutsideServices::Attribution()));
}

hm::tasks::Task<> CorvellModule::Initialize(Velloran::Install::InitializationContext&) { co_return; }

void CorvellModule::ReadSettings(Velloran::Install::ScriptableReader& reader) {
    trackingControlModule_ = reader.Reference<TrackingControlModule::TrackingControlModule>("trackingControlModule");
    analyticsModule_ = reader.Reference<Analytics::AnalyticsModule>("analyticsModule");
    dependencies_ = {trackingControlModule_, analyticsModule_};
}

}  // namespace Brindlewick::Modules::Corvell
