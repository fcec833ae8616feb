#pragma once
// Tells the app-analytics service once per run that the app has started
// ("brackwell_app_initialized", no parameters), after the remote-configuration module has set
// the service up, whether or not its dependency check passed. The hub's events do not reach
// this service. Asset settings: "analyticsModule", "brackwellModule".

#include <vector>

#include "foundation/install/ModuleOrder.h"
#include "foundation/install/ScriptableModule.h"
#include "services/analytics/AnalyticsModule.h"
#include "services/brackwell/BrackwellModule.h"

namespace Brindlewick::Modules::BrackwellAnalytics {

class BrackwellAnalyticsModule final : public Velloran::Install::ScriptableModule {
public:
    BrackwellAnalyticsModule() = default;
    // Built in code; both modules must outlive this one.
    BrackwellAnalyticsModule(Analytics::AnalyticsModule* analyticsModule, Brackwell::BrackwellModule* brackwellModule)
        : dependencies_{analyticsModule, brackwellModule} {}

    const std::vector<Velloran::Install::ScriptableModule*>& Dependencies() const override { return dependencies_; }
    int Order() const override { return Velloran::Install::ModuleOrder::NormalPriority; }
    void Install(Velloran::Install::InstallContext&) override {}
    hm::tasks::Task<> Initialize(Velloran::Install::InitializationContext& context) override;

protected:
    void ReadSettings(hm::engine::AssetReader& reader) override;

private:
    std::vector<Velloran::Install::ScriptableModule*> dependencies_{nullptr, nullptr};
};

}  // namespace Brindlewick::Modules::BrackwellAnalytics
