#pragma once
// The social network's app-events module: tells the service whether advertiser tracking is
// allowed (exactly when the tracking status is `Authorized`), after waiting for the app's first
// activation (PenniganEvents.h).
//
// The wait is bounded: a service that never answers its initialization would otherwise hold up
// every module after this one. After `kActivationTimeoutSeconds` of real time the module logs a
// warning and goes on; the activation still completes whenever the service answers.
// Asset setting: "trackingControlModule".

#include <vector>

#include "foundation/install/ModuleOrder.h"
#include "foundation/install/ScriptableModule.h"
#include "services/trackingcontrol/TrackingControlModule.h"

namespace Brindlewick::Modules::Pennigan {

class PenniganModule final : public Velloran::Install::ScriptableModule {
public:
    static constexpr double kActivationTimeoutSeconds = 10;

    PenniganModule() = default;
    // Built in code; the module must outlive this one.
    explicit PenniganModule(TrackingControlModule::TrackingControlModule* trackingControlModule);

    const std::vector<Velloran::Install::ScriptableModule*>& Dependencies() const override { return dependencies_; }
    int Order() const override { return Velloran::Install::ModuleOrder::HighPriority; }
    void Install(Velloran::Install::InstallContext&) override {}
    hm::tasks::Task<> Initialize(Velloran::Install::InitializationContext& context) override;
    // Returning from pause activates the app again.
    void OnApplicationPause(bool paused) override;

protected:
    void ReadSettings(hm::engine::AssetReader& reader) override;

private:
    TrackingControlModule::TrackingControlModule* trackingControlModule_ = nullptr;
    std::vector<Velloran::Install::ScriptableModule*> dependencies_{nullptr};
};

}  // namespace Brindlewick::Modules::Pennigan
