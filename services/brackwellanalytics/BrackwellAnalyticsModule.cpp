/*
 * Logs one app-started event when the module is initialized. Its two references serve only as
 * dependencies; Initialize calls neither module.
 */
#include "services/brackwellanalytics/BrackwellAnalyticsModule.h"

#include "foundation/install/ScriptableReferences.h"
#include "services/outside/OutsideServices.h"

namespace Brindlewick::Modules::BrackwellAnalytics {

hm::tasks::Task<> BrackwellAnalyticsModule::Initialize(Velloran::Install::InitializationContext&) {
    OutsideServices::AppAnalytics().LogEvent("brackwell_app_initialized");
    co_return;
}

void BrackwellAnalyticsModule::ReadSettings(hm::engine::AssetReader& reader) {
    // Replaces the two null entries of a default-constructed module, keeping the constructor's
    // order: analytics first, then remote configuration.
    dependencies_ = {Velloran::Install::ReadReference<Analytics::AnalyticsModule>(reader, "analyticsModule"),
                     Velloran::Install::ReadReference<Brackwell::BrackwellModule>(reader, "brackwellModule")};
}

}  // namespace Brindlewick::Modules::BrackwellAnalytics
