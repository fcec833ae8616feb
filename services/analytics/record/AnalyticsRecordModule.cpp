/*
 * Connects the hub to the analytics record. ReadSettings or the constructor supplies the analytics
 * module, Install then registers an adapter over the record, and Initialize has nothing left to
 * do.
 */
#include "services/analytics/record/AnalyticsRecordModule.h"

#include <memory>

#include "foundation/install/ScriptableReferences.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "services/analytics/record/AnalyticsRecordAdapter.h"
#include "services/outside/OutsideServices.h"

namespace Brindlewick::Modules::Analytics::Record {

void AnalyticsRecordModule::Install(Velloran::Install::InstallContext&) {
    if (!analyticsModule_)
        throw hm::core::InvalidOperationException("AnalyticsRecordModule '" + Name() + "' has no analytics module");
    // Asked before AnalyticsRecord() is used below: a non-empty text is the reason this run has no
    // record, and Install then returns normally instead of throwing.
    if (const std::string& problem = OutsideServices::AnalyticsRecordProblem(); !problem.empty()) {
        // Reported once where the record failed to open; the hub goes on without this adapter.
        hm::core::Log::Info("[AnalyticsRecordModule] '" + Name() + "' is not registered: " + problem);
        return;
    }
    // The adapter keeps a reference to the record, so the record must live as long as the hub
    // holds the adapter.
    analyticsModule_->Analytics().RegisterAdapter(
        std::make_shared<AnalyticsRecordAdapter>(OutsideServices::AnalyticsRecord()));
}

hm::tasks::Task<> AnalyticsRecordModule::Initialize(Velloran::Install::InitializationContext&) { co_return; }

void AnalyticsRecordModule::ReadSettings(hm::engine::AssetReader& reader) {
    analyticsModule_ = Velloran::Install::ReadReference<AnalyticsModule>(reader, "analyticsModule");
    if (!analyticsModule_) reader.Fail("analyticsModule", "needs the analytics module");
    // Replaces the null entry that a default-constructed module starts with.
    dependencies_ = {analyticsModule_};
}

}  // namespace Brindlewick::Modules::Analytics::Record
