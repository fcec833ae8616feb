#pragma once
// The attribution service's module: registers the attribution adapter with the hub at install.
// It depends on the tracking-control module (the service may only start once consent is known)
// and on the analytics module. Asset settings: "trackingControlModule", "analyticsModule".

#include <vector>

#include "foundation/install/ModuleOrder.h"
#include "foundation/install/ScriptableModule.h"
#include "services/analytics/AnalyticsModule.h"
#include "services/trackingcontrol/TrackingControlModule.h"

namespace Brindlewick::Modules::Corvell {

class CorvellModule final : public Velloran::Install::ScriptableModule {
public:
    CorvellModule() = default;
    // Built in code; both modules must outlive this one.
    CorvellModule(TrackingControlModule::TrackingControlModule* trackingControlModule,
                  Analytics::AnalyticsModule* analyticsModule);

    const std::vector<Velloran::Install::ScriptableModule*>& Dependencies() const override { return dependencies_; }
    int Order() const override { return Velloran::Install::ModuleOrder::FastBackgroundTask; }
    void Install(Velloran::Install::InstallContext& context) override;
    hm::tasks::Task<> Initialize(Velloran::Install::InitializationContext& context) override;

protected:
    void ReadSettings(hm::engine::AssetReader& reader) override;

private:
    TrackingControlModule::TrackingControlModule* trackingControlModule_ = nullptr;
    Analytics::AnalyticsModule* analyticsModule_ = nullptr;
    std::vector<Velloran::Install::ScriptableModule*> dependencies_{nullptr, nullptr};
};

}  // namespace Brindlewick::Modules::Corvell
