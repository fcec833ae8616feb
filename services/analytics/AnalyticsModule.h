#pragma once
// The installer module that owns the analytics hub for the whole run.
//
//   AnalyticsModule::Instance().Analytics().Send("click", MakeArgs({AnalyticsArg("button", "buy")}));
//
// Its install creates the hub and registers the debug-log adapter first; the adapter modules
// depend on this one and register theirs in their own installs, so adapters run in install
// order. `Analytics()` before the install throws InvalidOperationException.

#include <memory>
#include <vector>

#include "foundation/install/ModuleOrder.h"
#include "foundation/install/SingletonScriptableModule.h"
#include "services/analytics/IAnalytics.h"

namespace Brindlewick::Modules::Analytics {

class AnalyticsModule final : public Velloran::Install::SingletonScriptableModule<AnalyticsModule> {
public:
    IAnalytics& Analytics() const;

    const std::vector<Velloran::Install::ScriptableModule*>& Dependencies() const override {
        return EmptyDependencies;
    }
    int Order() const override { return Velloran::Install::ModuleOrder::NormalPriority; }
    void Install(Velloran::Install::InstallContext& context) override;
    hm::tasks::Task<> Initialize(Velloran::Install::InitializationContext& context) override;

private:
    std::shared_ptr<IAnalytics> analytics_;
};

}  // namespace Brindlewick::Modules::Analytics
