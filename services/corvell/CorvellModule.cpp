/*
 * Registers the attribution adapter with the analytics hub during Install. Both modules are listed
 * as dependencies, but only the analytics module is called here; the tracking-control module
 * matters for ordering alone.
 */
#include "services/corvell/CorvellModule.h"

#include <memory>

#include "foundation/install/ScriptableReferences.h"
#include "services/corvell/CorvellAnalyticsAdapter.h"
#include "services/outside/OutsideServices.h"

namespace Brindlewick::Modules::Corvell {

CorvellModule::CorvellModule(TrackingControlModule::TrackingControlModule* trackingControlModule,
                             Analytics::AnalyticsModule* analyticsModule)
    : trackingControlModule_(trackingControlModule),
      analyticsModule_(analyticsModule),
      dependencies_{trackingControlModule, analyticsModule} {}

// Needs `analyticsModule_` to be set beforehand, by the constructor or by ReadSettings.
void CorvellModule::Install(Velloran::Install::InstallContext&) {
    analyticsModule_->Analytics().RegisterAdapter(
        std::make_shared<CorvellAnalyticsAdapter>(OutsideServices::Attribution()));
}

hm::tasks::Task<> CorvellModule::Initialize(Velloran::Install::InitializationContext&) { co_return; }

void CorvellModule::ReadSettings(hm::engine::AssetReader& reader) {
    trackingControlModule_ = Velloran::Install::ReadReference<TrackingControlModule::TrackingControlModule>(reader, "trackingControlModule");
    analyticsModule_ = Velloran::Install::ReadReference<Analytics::AnalyticsModule>(reader, "analyticsModule");
    // The list holds its own copies of the pointers, so it has to be rebuilt whenever the two
    // fields change; otherwise it would keep its initial nulls.
    dependencies_ = {trackingControlModule_, analyticsModule_};
}

}  // namespace Brindlewick::Modules::Corvell
