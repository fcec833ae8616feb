#pragma once
// Whether the user allows app tracking for advertising, reduced to four values. The attribution
// and social app-events modules depend on it. This platform never prompts: the publisher kit's
// controller reports `Authorized`, and the initialization only logs
// "Tracking control status: Authorized".
//
//   bool allowed = trackingControl->GetTrackingAuthorizationStatus() == TrackingAuthorizationStatus::Authorized;

#include <string>
#include <string_view>
#include <vector>

#include "foundation/install/ModuleOrder.h"
#include "foundation/install/SingletonScriptableModule.h"
#include "services/tracking/IOSAppTrackingAuthController.h"

namespace Brindlewick::Modules::TrackingControlModule {

enum class TrackingAuthorizationStatus : int32_t { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };

std::string_view ToString(TrackingAuthorizationStatus status);

struct TrackingAuthorizationStatusExtensions {
    // The publisher kit's status, by number.
    static TrackingAuthorizationStatus FromAppleReturnCode(Quenmark::AuthorizationStatus code);
};

class TrackingControlModule final : public Velloran::Install::SingletonScriptableModule<TrackingControlModule> {
public:
    const std::vector<Velloran::Install::ScriptableModule*>& Dependencies() const override {
        return EmptyDependencies;
    }
    int Order() const override { return Velloran::Install::ModuleOrder::NormalPriority; }
    void Install(Velloran::Install::InstallContext&) override {}
    hm::tasks::Task<> Initialize(Velloran::Install::InitializationContext& context) override;

    TrackingAuthorizationStatus GetTrackingAuthorizationStatus() const;
    // Whether this platform asks the user; it does not.
    bool IsTrackingAuthorizationRequired() const { return false; }

    // 1, 2 and 3 unchanged; any other number is `NotDetermined`.
    static TrackingAuthorizationStatus GetStatus(int32_t status);
    // Whether an OS version text ("14.3", "13.7.1") lies below 14.4; false for anything that
    // does not start with two 32-bit integers separated by '.'.
    static bool IsTrackingAuthorizationOptional(std::string_view version);
};

}  // namespace Brindlewick::Modules::TrackingControlModule
