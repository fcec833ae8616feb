#pragma once
// The module of the analytics record: registers AnalyticsRecordAdapter with the hub at install,
// over the outside services' analytics record (OutsideServices::AnalyticsRecord; the local
// services write it to analytics.jsonl). Asset settings: "analyticsModule" (required).
//
//   assets/modules/AnalyticsRecord.json: { "type": "AnalyticsRecordModule", "analyticsModule": "modules/Analytics" }
//
// Its install throws InvalidOperationException when no analytics record is configured, and
// registers nothing when the run goes without one on purpose (OutsideServices::AnalyticsRecordProblem).

#include <vector>

#include "foundation/install/ModuleOrder.h"
#include "foundation/install/ScriptableModule.h"
#include "services/analytics/AnalyticsModule.h"

namespace Brindlewick::Modules::Analytics::Record {

class AnalyticsRecordModule final : public Velloran::Install::ScriptableModule {
public:
    AnalyticsRecordModule() = default;
    // Built in code; the analytics module must outlive this one.
    explicit AnalyticsRecordModule(AnalyticsModule* analyticsModule)
        : analyticsModule_(analyticsModule), dependencies_{analyticsModule} {}

    const std::vector<Velloran::Install::ScriptableModule*>& Dependencies() const override { return dependencies_; }
    int Order() const override { return Velloran::Install::ModuleOrder::NormalPriority; }
    void Install(Velloran::Install::InstallContext& context) override;
    hm::tasks::Task<> Initialize(Velloran::Install::InitializationContext& context) override;

protected:
    void ReadSettings(hm::engine::AssetReader& reader) override;

private:
    AnalyticsModule* analyticsModule_ = nullptr;
    std::vector<Velloran::Install::ScriptableModule*> dependencies_{nullptr};
};

}  // namespace Brindlewick::Modules::Analytics::Record
