/*
 * Creates the analytics hub on install and hands out references to it, refusing access until then.
 */
#include "services/analytics/AnalyticsModule.h"

#include "platform/core/Exceptions.h"
#include "services/analytics/Analytics.h"
#include "services/analytics/debuglog/DebugLogAnalyticsAdapter.h"

namespace Brindlewick::Modules::Analytics {

IAnalytics& AnalyticsModule::Analytics() const {
    if (!analytics_) throw hm::core::InvalidOperationException("AnalyticsModule '" + Name() + "' is not installed yet");
    return *analytics_;
}

void AnalyticsModule::Install(Velloran::Install::InstallContext&) {
    auto hub = std::make_shared<Modules::Analytics::Analytics>();
    hub->RegisterAdapter(std::make_shared<DebugLog::DebugLogAnalyticsAdapter>());
    // Stored last, so `Analytics()` never returns a hub without its debug-log adapter. A second
    // install would replace the hub and drop adapters registered on the old one.
    analytics_ = std::move(hub);
}

hm::tasks::Task<> AnalyticsModule::Initialize(Velloran::Install::InitializationContext&) { co_return; }

}  // namespace Brindlewick::Modules::Analytics
