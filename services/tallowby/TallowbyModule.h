#pragma once
// The game-analytics service's module: registers the adapter with the hub at install, starts the
// service and waits up to 5 s of real time for its remote values at initialization, and copies
// the remote values into global variables in its after-all-initialized step (which runs before
// the A/B-testing module fixes the variant from one of them).
//
// Remote values are outside input. A text entry takes the text as it comes; an integer entry
// takes its default (and logs a warning) for anything that is not a 32-bit integer; a boolean
// entry is true exactly when the lower-cased text starts with "t" ("True" yes, "yes" no).
//
// Asset settings: "analyticsModule" (reference), "remoteStings", "remoteIntegers",
// "remoteBooleans" (lists of {"name": remote key, "variable": global variable, "defaultValue"}).

#include <string>
#include <vector>

#include "foundation/globals/GlobalVariables.h"
#include "foundation/install/ModuleOrder.h"
#include "foundation/install/ScriptableModule.h"
#include "platform/sdk/GameAnalyticsService.h"
#include "services/analytics/AnalyticsModule.h"

namespace Brindlewick::Modules::Tallowby {

class TallowbyModule final : public Velloran::Install::ScriptableModule {
public:
    static constexpr double kRemoteConfigWaitSeconds = 5;

    struct RemoteString {
        std::string name;
        Skerrow::Globals::GlobalVariableString* variable = nullptr;
        std::string defaultValue;
    };
    struct RemoteInteger {
        std::string name;
        Skerrow::Globals::GlobalVariableInt* variable = nullptr;
        int32_t defaultValue = 0;
    };
    struct RemoteBoolean {
        std::string name;
        Skerrow::Globals::GlobalVariableBool* variable = nullptr;
        bool defaultValue = false;
    };
    // Built in code; the module and the variables must outlive this one.
    struct Setup {
        Analytics::AnalyticsModule* analyticsModule = nullptr;
        std::vector<RemoteString> remoteStings{};
        std::vector<RemoteInteger> remoteIntegers{};
        std::vector<RemoteBoolean> remoteBooleans{};
    };

    TallowbyModule() = default;
    explicit TallowbyModule(Setup setup);

    const std::vector<Velloran::Install::ScriptableModule*>& Dependencies() const override { return dependencies_; }
    int Order() const override { return Velloran::Install::ModuleOrder::LongBackgroundTask; }
    void Install(Velloran::Install::InstallContext& context) override;
    hm::tasks::Task<> Initialize(Velloran::Install::InitializationContext& context) override;
    void AfterAllInitialized() override;

    // True once the service reports its remote values ready, false when `maxSeconds` of real time
    // have passed first; tested at once and then every 100 ms.
    static hm::tasks::Task<bool> WaitForRemoteConfigReady(const hm::sdk::IGameAnalyticsService& service,
                                                          double maxSeconds);

    void UpdateRemoteConfigValues();
    void UpdateRemoteConfigStringValues();
    void UpdateRemoteConfigIntegerValues();
    void UpdateRemoteConfigBooleansValues();

protected:
    void ReadSettings(hm::engine::AssetReader& reader) override;

private:
    Analytics::AnalyticsModule* analyticsModule_ = nullptr;
    std::vector<Velloran::Install::ScriptableModule*> dependencies_{nullptr};  // {analyticsModule}
    std::vector<RemoteString> remoteStings_;
    std::vector<RemoteInteger> remoteIntegers_;
    std::vector<RemoteBoolean> remoteBooleans_;
};

}  // namespace Brindlewick::Modules::Tallowby
