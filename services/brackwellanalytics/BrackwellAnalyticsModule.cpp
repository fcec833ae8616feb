#include "services/brackwellanalytics/BrackwellAnalyticsModule.h"

#include "foundation/install/ScriptableReader.h"
#include "services/outside/OutsideServices.h"

namespace Brindlewick::Modules::BrackwellAnalytics {

hm::tasks::Task<> BrackwellAnalyticsModule::Initialize(Velloran::Install::InitializationContext&) {
    OutsideServices::AppAnalytics().LogEvent("brackwell_app_initialized");
    co_return;
}

void BrackwellAnalyticsModule::ReadSettings(Velloran::Install::ScriptableReader& reader) {
    dependencies_ = {reader.Reference<Analytics::AnalyticsModule>("analyticsModule"),
                     reader.Reference<Brackwell::BrackwellModule>("brackwellModule")};
}

}  // namespace Brindlewick::Modules::BrackwellAnalytics
